// Web pages and mail links: the addresses the program forms, and the desktop's handler that
// opens them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include "platform/WebBrowser.h"
#include "platform/qt/QtWebBrowser.h"
#include "ui/UiFixture.h"

namespace {

TEST(WebBrowserTest, APageAddressIsTheSiteTheNameTheSuffixAndTheQuery)
{
    EXPECT_EQ(platform::WebPageAddress("index"),
              "https://larkspire.example.org/index.html?from=larkspire");
    EXPECT_EQ(platform::WebPageAddress("latest", "320M"),
              "https://larkspire.example.org/latest320M.html?from=larkspire");
    EXPECT_EQ(platform::WebPageAddress(nullptr), "");
    EXPECT_EQ(platform::WebPageAddress(""), "");
}

TEST(WebBrowserTest, NothingOpensWithoutAnAddressOrWithoutABrowser)
{
    {
        platform::ScopedWebBrowser browser;
        EXPECT_FALSE(platform::OpenWebPage(nullptr));
        EXPECT_FALSE(platform::OpenURL(nullptr));
        EXPECT_FALSE(platform::OpenURL(""));
        EXPECT_TRUE(browser.Addresses().empty());
        EXPECT_TRUE(platform::OpenWebPage("forum"));
        EXPECT_EQ(browser.Addresses(), std::vector<std::string>{platform::WebPageAddress("forum")});
    }
    // The silent browser is back: it opens nothing and says so.
    EXPECT_FALSE(platform::OpenURL(platform::kSupportMailAddress));
}

// Stands in for the user's browser and mail program.
class Handler : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void handle(const QUrl& url) { urls.push_back(url); }
};

TEST(WebBrowserTest, TheDesktopsHandlersReceivePagesAndMail)
{
    uitest::EnsureApplication();
    Handler handler;
    for (const char* scheme : {"https", "mailto"})
        QDesktopServices::setUrlHandler(scheme, &handler, "handle");
    platform::QtWebBrowser browser;
    EXPECT_TRUE(browser.Open(platform::WebPageAddress("latest", "320M")));
    EXPECT_TRUE(browser.Open(platform::kSupportMailAddress));
    EXPECT_FALSE(browser.Open("not an address"));
    for (const char* scheme : {"https", "mailto"})
        QDesktopServices::unsetUrlHandler(scheme);
    ASSERT_EQ(handler.urls.size(), 2u);
    EXPECT_EQ(handler.urls[0].toString().toStdString(),
              "https://larkspire.example.org/latest320M.html?from=larkspire");
    EXPECT_EQ(handler.urls[1].toString().toStdString(), "mailto:support@larkspire.example.org");
}

} // namespace

#include "WebBrowserTest.moc"
