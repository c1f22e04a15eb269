// xml_numbers.cpp: the "C" locale for the XML serializer's number stream and number reading.
#include "game/util/xml_numbers.hpp"

#include <cereal/archives/xml.hpp>
#include <locale>
#include <sstream>

namespace inkworm {
namespace {

// The archive keeps its number stream private and offers no way to set its locale. An
// explicit instantiation may name a private member (access is not checked there), so this
// one hands out a pointer to the stream member; nothing else of the archive is touched.
using NumberStreamMember = std::ostringstream cereal::XMLOutputArchive::*;
NumberStreamMember NumberStream();

template <NumberStreamMember Member>
struct ReachNumberStream {
    friend NumberStreamMember NumberStream() { return Member; }
};
template struct ReachNumberStream<&cereal::XMLOutputArchive::itsOS>;

locale_t ClassicCLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

}  // namespace

void UseClassicNumbers(cereal::XMLOutputArchive& archive) {
    (archive.*NumberStream()).imbue(std::locale::classic());
}

ClassicNumbersOnThisThread::ClassicNumbersOnThisThread() : previous_(uselocale(ClassicCLocale())) {}

ClassicNumbersOnThisThread::~ClassicNumbersOnThisThread() {
    uselocale(previous_);
}

}  // namespace inkworm
