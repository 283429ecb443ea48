#pragma once
// The error dialog: every error that escapes a screen's handler ends in Translate, which asks
// the database for the user's message and keeps the technical text for support.
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <exception>

#include "platform/ui/form.h"
#include "platform/ui/toolbar.h"

class TF_Erro : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Erro(QObject* owner = nullptr);

    QLabel* Image1;
    QToolButton* SpeedButton1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Copiarinformaestcnicas1;
    ui::MenuItem* Fechar1;
    QString sMensagemTecnica;

    // The application-wide exception handler.
    void Translate(QObject* sender, const std::exception& error);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();
    // The clipboard text of the last error: both messages between their headers.
    QString copyText() const;

    static QString messageOf(const std::exception& error);

private:
    void accountingPath();
    QLabel* pictureCaption_;
};

extern TF_Erro* F_Erro;
