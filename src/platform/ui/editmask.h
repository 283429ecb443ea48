#pragma once
#include <QString>
#include <vector>

namespace ui {

// An edit mask in the host's notation ("!99/99/9999;1;_", "00.000.000/0000-00;0;"): the mask,
// whether the stored value keeps the literals (1) or only the typed characters (0), and the
// character that shows an empty position.
class EditMask {
public:
    EditMask() = default;
    explicit EditMask(const QString& hostMask);

    bool isEmpty() const { return slots_.empty(); }
    bool saveLiterals() const { return saveLiterals_; }
    QChar blank() const { return blank_; }
    // The same mask for QLineEdit::setInputMask.
    QString qtInputMask() const;
    // The value to store for a text shown in a masked line edit (its displayText()): the typed
    // characters, with the literals when the mask keeps them; empty when nothing was typed.
    QString valueFromText(const QString& shown) const;
    // The text to show for a stored value.
    QString textForValue(const QString& value) const;
    // The characters typed into the positions of a shown text, blanks as spaces.
    QString typedChars(const QString& shown) const;

private:
    struct Slot {
        bool literal = false;
        QChar ch;  // the literal, or the host's mask character
    };
    std::vector<Slot> slots_;
    bool saveLiterals_ = true;
    QChar blank_ = u'_';
};

}  // namespace ui
