// address_opener_test.cpp: which addresses reach a platform's opener, and that nothing else
// does.
#include "engine/services/address_opener.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(AddressOpener, OnlyHttpAndHttpsAddressesWithAHostReachTheHandler) {
    struct Case {
        const char* address;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"https://example.org/rate?id=inkworm&x=1", true},
        {"HTTP://example.org", true},
        {"http://127.0.0.1:8080/", true},
        {"", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.org", false},
        {"-example.org", false},  // would read as an option to the opener
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"https://exämple.org/", false},
    };
    std::vector<std::string> handed;
    AddressOpener::SetHandler([&handed](const std::string& address, std::string&) {
        handed.push_back(address);
        return true;
    });
    for (const Case& c : cases) {
        // Fresh for each case, so a message from an earlier refusal cannot be taken for this
        // one's.
        std::string error;
        EXPECT_EQ(AddressOpener::IsWebAddress(c.address), c.opens) << c.address;
        EXPECT_EQ(AddressOpener::Open(c.address, error), c.opens) << c.address;
        EXPECT_EQ(error.empty(), c.opens) << c.address;
    }
    // Three cases are marked true, so a larger count would mean a refused address was handed on.
    EXPECT_EQ(handed.size(), 3u);
    // The handler refers to the local vector above and must be gone before that vector is.
    AddressOpener::SetHandler(nullptr);
    std::string error;
    EXPECT_FALSE(AddressOpener::IsAvailable());
    EXPECT_FALSE(AddressOpener::Open("https://example.org/", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
