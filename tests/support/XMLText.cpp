/*
 * Moves XML between documents and strings, reporting refusals as test failures.
 */
#include "support/XMLText.h"

#include <gtest/gtest.h>

#include "library/clXMLDocument.h"

namespace testsupport {

std::string Text(const clXMLDocument& document)
{
    std::string text;
    EXPECT_TRUE(document.WriteText(text));
    return text;
}

void ParseText(clXMLDocument& document, const std::string& text)
{
    // A fatal failure leaves only this helper; the calling test runs on.
    ASSERT_TRUE(document.Parse(text.data(), static_cast<uint32_t>(text.size())));
}

} // namespace testsupport
