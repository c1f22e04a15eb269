// type_name.hpp: readable C++ type names for log lines and generated object names.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// "inkworm::DataStore" for a type inkworm::DataStore (demangled where the library can).
std::string TypeName(const std::type_info& type);

}  // namespace engine
