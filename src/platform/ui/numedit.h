#pragma once
#include <QLineEdit>
#include <functional>

// A single-line edit for one number: while focused it shows the plain fixed-format number
// and lets through only keys that keep it a number; unfocused it paints the number with
// thousands separators in its alignment. It can refuse to lose the focus while the value
// lies outside [MinValue, MaxValue] (no range when both are 0). Like the edit box it comes
// from, it does not scroll sideways: typing stops when the box is full.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    Qt::Alignment Alignment() const { return FAlignment; }
    void setAlignment(Qt::Alignment a);
    int Decimals() const { return FDecimals; }
    void setDecimals(int d);
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double v) { FMaxValue = v; }
    double MinValue() const { return FMinValue; }
    void setMinValue(double v) { FMinValue = v; }
    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool s);
    double Value() const;
    void setValue(double v);

    // Called when the focus would leave with the value out of range (else a beep).
    std::function<void(TNumEdit*)> OnOutOfRange;
    // Sees each typed character before the filtering; setting it to null cancels it.
    std::function<void(TNumEdit*, QChar& key)> OnKeyPress;

    // The number a text reads as: digits and the first separator count, the rest is
    // skipped, a leading "-" negates.
    static double textToNumber(const QString& text, QChar separator);
    // The text painted while unfocused.
    QString displayText() const;

signals:
    void exited();   // the focus left (not fired when the range check keeps it)
    void entered();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString fixedText(double v) const;
    bool allSelected() const;
    bool inRange() const;
    bool fits(const QString& text) const;
    void refuse();
    // Handles one typed character; false when it was cancelled.
    bool filterKey(QChar& key);

    Qt::Alignment FAlignment = Qt::AlignRight;
    int FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
};
