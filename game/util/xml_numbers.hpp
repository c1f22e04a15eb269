// xml_numbers.hpp: XML numbers in the "C" form ("1234.5", no digit groups) whatever locale the
// process runs in, for the XML object serializer.
#pragma once

#include <locale.h>

namespace cereal {
class XMLOutputArchive;
}

namespace inkworm {

// cereal's XML writer formats numbers through a string stream of its own that takes the
// global C++ locale when the archive is made: under a German locale 1234.5 would be written
// "1.234,5". Call right after making the archive.
void UseClassicNumbers(cereal::XMLOutputArchive& archive);

// cereal's XML reader converts numbers with the C library (std::stoi, std::stof), which
// follows the C locale: for as long as this lives, the calling thread alone reads in "C".
class ClassicNumbersOnThisThread {
  public:
    ClassicNumbersOnThisThread();
    ~ClassicNumbersOnThisThread();
    ClassicNumbersOnThisThread(const ClassicNumbersOnThisThread&) = delete;
    ClassicNumbersOnThisThread& operator=(const ClassicNumbersOnThisThread&) = delete;

  private:
    locale_t previous_;
};

}  // namespace inkworm
