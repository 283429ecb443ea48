// Closing a text document: the sink receives it when installed, else the preview shows it.
#include <gtest/gtest.h>

#include <QComboBox>

#include "framework/preview.h"
#include "framework/textpreview.h"
#include "platform/ui/testing.h"

namespace {

// Returns the document without closing it, so that closing is left to closeTextDocument. One text
// is placed on each side of newPage, which is why both the sink and the preview must report 2
// pages.
textprint::TextDocument twoPages() {
    textprint::TextDocument d;
    textprint::PageFormat f;
    f.lines = 72;
    d.setFormat(f);
    d.open();
    d.imp(3, 70, "001");
    d.newPage();
    d.imp(5, 22, "002");
    return d;
}

TEST(TextPreview, TheSinkTakesTheDocumentOrThePreviewShowsIt) {
    ui::testing::reset();
    // Turns a failure reported by the UI test layer into a test failure.
    ui::testing::setFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });

    int received = 0;
    setTextDocumentSink([&](const textprint::TextDocument& d) {
        ++received;
        EXPECT_FALSE(d.isOpen());
        EXPECT_EQ(d.pages().size(), 2u);
    });
    textprint::TextDocument d = twoPages();
    closeTextDocument(d);
    EXPECT_EQ(received, 1);

    // An empty function removes the sink, so the next close has to go to the preview and received
    // must stay at 1.
    setTextDocumentSink({});
    d = twoPages();
    bool shown = false;
    // Installed before the close because the preview is modal: f.close() in here is what lets
    // closeTextDocument return.
    ui::testing::onNextModal([&](ui::Form& f) {
        auto* preview = qobject_cast<TF_Preview*>(&f);
        ASSERT_NE(preview, nullptr);
        shown = true;
        EXPECT_EQ(preview->windowTitle(), QString("Rdprint Preview"));
        EXPECT_EQ(preview->ppViewer1->zoomMode(), report::PageView::ZoomMode::Percent);
        EXPECT_NEAR(preview->ppViewer1->zoomPercent(), 100, 0.01);
        EXPECT_EQ(preview->MerethComboBox1->currentText(), QString("Tamanho Normal"));
        preview->generateOnce();
        ASSERT_NE(preview->document(), nullptr);
        EXPECT_EQ(preview->document()->pageCount(), 2);
        f.close();
    });
    closeTextDocument(d);
    EXPECT_TRUE(shown);
    EXPECT_EQ(received, 1);
    ui::testing::runReleases();
    ui::testing::reset();
}

}  // namespace
