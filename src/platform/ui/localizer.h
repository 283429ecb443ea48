#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace ui {

// Texts of the grid and editor components themselves (context menus of edits, the date
// edit's calendar button ...), read from the optional file "traducaodevexpress.ini" in the
// host executable's folder (format: docs/ui-translation.md). Once loaded, the file's second
// language (or its only one) is active and the application shows those texts.
class ComponentLocalizer : public QTranslator {
    Q_OBJECT
public:
    explicit ComponentLocalizer(QObject* parent = nullptr);
    ~ComponentLocalizer() override;

    static QString fileName() { return QStringLiteral("traducaodevexpress.ini"); }
    // The file beside the running executable.
    static QString defaultPath();

    // Loads the file and activates it. A missing file is no error: false, nothing changes. A
    // file that cannot be read or parsed throws core::Error naming the file and line; nothing
    // changes then either.
    bool load(const QString& path);
    bool loadDefault() { return load(defaultPath()); }
    // Uninstalls the texts; the components show their built-in ones again.
    void deactivate();
    // Installs an active file's texts again, above translations installed since.
    void raise();

    bool isActive() const { return installed_; }
    QStringList languages() const { return languages_; }
    QString activeLanguage() const { return active_; }
    // The translation of a component text in the active language (empty when none).
    QString text(const QString& context, const QString& source) const;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return texts_.isEmpty(); }

private:
    QStringList languages_;
    QString active_;
    QHash<QString, QString> texts_;  // "context|source" of the active language
    bool installed_ = false;
};

}  // namespace ui
