# EmbedOne.cmake: turns one asset file into a C++ source that registers its bytes at start-up.
# Run as: cmake -DINPUT=file -DOUTPUT=out.cpp -DNAME=resource-name -DIDENT=c_identifier -P EmbedOne.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n    " bytes "${bytes}")
# One extra zero byte keeps the array non-empty for an empty file; it is not counted in the size.
file(WRITE ${OUTPUT}.new
"// Generated from ${NAME} by cmake/EmbedOne.cmake: do not edit.
#include \"engine/services/resources.hpp\"

namespace {
const std::uint8_t kData[] = {
    ${bytes}0x00};
const engine::ResourceRegistration kRegistration{\"${NAME}\", kData, ${size}};
}  // namespace
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
