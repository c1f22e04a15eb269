// type_name_test.cpp: the class names read from mangled names are the ones the C++ library's
// demangler writes, and names of other shapes come back as the compiler gave them.
#include "engine/core/type_name.hpp"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>

struct GlobalThing {};
namespace outer::inner {
struct Deep {};
}  // namespace outer::inner
namespace engine {
namespace {
struct Hidden {};
}  // namespace
template <class T>
struct Box {};
}  // namespace engine

namespace {

std::string LibraryName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

TEST(TypeName, ClassNamesReadAsTheLibraryDemanglesThem) {
    const std::type_info* types[] = {&typeid(GlobalThing), &typeid(outer::inner::Deep),
                                     &typeid(engine::Hidden), &typeid(std::exception)};
    for (const std::type_info* type : types) EXPECT_EQ(engine::TypeName(*type), LibraryName(*type));
    EXPECT_EQ(engine::TypeName(typeid(outer::inner::Deep)), "outer::inner::Deep");
}

TEST(TypeName, OtherShapesKeepTheirMangledName) {
    for (const std::type_info* type :
         {&typeid(engine::Box<int>), &typeid(std::string_view), &typeid(int), &typeid(int*)})
        EXPECT_EQ(engine::TypeName(*type), type->name());
}

}  // namespace
