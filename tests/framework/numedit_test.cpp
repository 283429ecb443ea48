#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "framework/numedit.h"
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
        {"12,50", 2, 4, '\b', "12,0", 3},   // and removes only what it removes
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
}

}  // namespace
