#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/numedit.h"
#include "platform/core/numfmt.h"

namespace {

class NumEditTest : public testing::Test {
protected:
    void SetUp() override {
        core::FormatSettings::setLibrary(core::FormatSettings::brazil());
        auto* layout = new QVBoxLayout(&window);
        edit = new TNumEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        QApplication::processEvents();
    }
    // Puts a text in the box with the caret at pos and nothing selected.
    void place(const QString& text, int pos) {
        edit->setText(text);
        edit->deselect();
        edit->setCursorPosition(pos);
    }
    QWidget window;
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(NumEditTest, KeyFilteringTable) {
    struct Case {
        const char* text;
        int decimals;
        int caret;
        char key;  // '\b' is Backspace
        const char* expected;
        int expectedCaret;
    };
    const Case cases[] = {
        {"12,50", 2, 3, '7', "12,75", 4},   // a digit among full decimals takes the last place
        {"12,50", 2, 5, '7', "12,50", 5},   // at the end: refused
        {"12,50", 2, 5, '\b', "12,5", 4},   // Backspace still works
        {"12,50", 2, 4, '\b', "12,0", 3},   // among full decimals it removes one character only
        {"12", 2, 2, '.', "12,", 3},        // the dot becomes the comma
        {"12,5", 2, 1, ',', "12,5", 3},     // a second separator jumps behind the first
        {"12", 0, 2, ',', "12", 2},         // no decimals: separator refused
        {"150", 0, 2, '-', "-150", 3},      // sign toggles, caret stays behind the same digit
        {"-150", 0, 3, '-', "150", 2},
        {"0", 0, 1, '-', "0", 1},           // zero has no sign
        {"-5", 0, 0, '3', "-5", 0},         // nothing in front of the minus sign
        {"12", 2, 2, 'a', "12", 2},         // letters refused
        {"1234", 2, 1, ',', "1,23", 2},     // separator cuts what would exceed the decimals
    };
    for (const auto& c : cases) {
        edit->setDecimals(c.decimals);
        place(QString::fromLatin1(c.text), c.caret);
        if (c.key == '\b')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClick(edit, c.key);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.expected)) << c.text << " key " << c.key;
        EXPECT_EQ(edit->cursorPosition(), c.expectedCaret) << c.text << " key " << c.key;
    }
}

TEST_F(NumEditTest, TypingStopsWhenTheBoxIsFull) {
    edit->setDecimals(0);
    edit->setFixedWidth(60);
    place(QString(), 0);
    for (int i = 0; i < 30; ++i) QTest::keyClick(edit, '8');
    const int typed = static_cast<int>(edit->text().size());
    EXPECT_GT(typed, 2);
    EXPECT_LT(typed, 30);
    EXPECT_EQ(edit->text(), QString(typed, u'8'));
    // Room made with Backspace takes one more digit, and no more.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, '1');
    QTest::keyClick(edit, '2');
    EXPECT_EQ(edit->text(), QString(typed - 1, u'8') + u'1');
}

TEST_F(NumEditTest, KeyHandlerSeesTheRawKeyFirstAndMayCancelIt) {
    QString seen;
    edit->OnKeyPress = [&](TNumEdit*, QChar& key) {
        seen += key;
        if (key == u'5' || key == QChar(22)) key = QChar();  // no fives, no pasting
    };
    QApplication::clipboard()->setText(QStringLiteral("99"));
    place(QStringLiteral("1"), 1);
    QTest::keyClick(edit, '.');
    QTest::keyClick(edit, '5');
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, '2');
    EXPECT_EQ(seen, QStringLiteral(".5") + QChar(22) + QLatin1Char('2'));
    EXPECT_EQ(edit->text(), QStringLiteral("1,2"));
    edit->OnKeyPress = nullptr;
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);  // pasted text is not filtered
    EXPECT_EQ(edit->text(), QStringLiteral("1,299"));
}

TEST_F(NumEditTest, MinusReplacesAWholeSelection) {
    edit->setDecimals(0);
    edit->setText("150");
    edit->selectAll();
    QTest::keyClick(edit, '-');
    EXPECT_EQ(edit->text(), QString("-"));
}

TEST_F(NumEditTest, ReadsTextsAsNumbers) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{",5", 0.5}, {"1.234,56", 1234.56}, {"12-3", 123}, {"-0", 0}, {"-7,25", -7.25}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TNumEdit::textToNumber(QString::fromLatin1(c.text), u','), c.value) << c.text;
}

TEST_F(NumEditTest, KeepsTheFocusWhileOutOfRange) {
    edit->setDecimals(0);
    edit->setMinValue(1);
    edit->setMaxValue(10);
    edit->setValue(0);
    int outOfRange = 0, exits = 0;
    // The counters live on this stack: the handlers must not outlive it (closing the
    // window at teardown takes the focus away once more).
    QObject scope;
    edit->OnOutOfRange = [&](TNumEdit*) { ++outOfRange; };
    QObject::connect(edit, &TNumEdit::exited, &scope, [&] { ++exits; });
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->text());

    edit->setValue(5);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(other->hasFocus());

    // Minimum above maximum: every value is out of range.
    edit->setMinValue(5);
    edit->setMaxValue(0);
    edit->setFocus();
    QApplication::processEvents();
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(outOfRange, 2);
    edit->OnOutOfRange = nullptr;
}

TEST_F(NumEditTest, PaintsGroupedValueWhenUnfocused) {
    edit->setValue(1234567.5);
    EXPECT_EQ(edit->text(), QString("1234567,50"));  // focused: plain fixed format
    EXPECT_EQ(edit->displayText(), QString("1.234.567,50"));
    EXPECT_EQ(edit->Alignment(), Qt::AlignRight);
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->displayText(), QString("1234567,50"));
    edit->setShowSeparator(true);

    // Where the painted text sits in the unfocused box: the dark columns of its picture.
    edit->setFixedWidth(240);
    other->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(edit->hasFocus());
    const int textWidth = edit->fontMetrics().horizontalAdvance(QStringLiteral("1.234.567,50"));
    const struct {
        Qt::Alignment align;
        const char* name;
    } cases[] = {{Qt::AlignRight, "right"}, {Qt::AlignLeft, "left"}, {Qt::AlignHCenter, "centre"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edit->setAlignment(c.align);
        const QImage img = edit->grab().toImage();
        int first = -1, last = -1;
        for (int x = 3; x < img.width() - 3; ++x)
            for (int y = 3; y < img.height() - 3; ++y)
                if (qGray(img.pixel(x, y)) < 110) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        ASSERT_GE(first, 0);
        EXPECT_NEAR(last - first, textWidth, 4);  // the grouped text, whole
        if (c.align == Qt::AlignRight) {
            EXPECT_GT(last, img.width() - 12);
        } else if (c.align == Qt::AlignLeft) {
            EXPECT_LT(first, 12);
        } else {
            EXPECT_NEAR((first + last) / 2.0, img.width() / 2.0, 3);
        }
    }
}

}  // namespace
