// number_culture.hpp: puts the whole process on the "C" number forms ("." decimal point, no
// grouping), so text the game writes on one device reads on every other.
#pragma once

namespace engine {

class NumberCulture {
  public:
    // The C library's numeric locale and, in builds that carry C++ streams, the numeric part
    // of their global locale.
    static void UseClassic();
};

}  // namespace engine
