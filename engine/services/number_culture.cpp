// number_culture.cpp: the C and C++ numeric locales set to "C".
#include "engine/services/number_culture.hpp"

#include <clocale>
#ifndef INKWORM_BUILD_WITHOUT_STREAMS
#include <locale>
#endif

namespace engine {

void NumberCulture::UseClassic() {
    std::setlocale(LC_NUMERIC, "C");
#ifndef INKWORM_BUILD_WITHOUT_STREAMS
    std::locale::global(std::locale(std::locale(), std::locale::classic(), std::locale::numeric));
#endif
}

}  // namespace engine
