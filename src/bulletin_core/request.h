#pragma once
// What to print: the choices of the browse screen (or of a batch command) for one document of
// one bulletin. The prints read everything else from the database.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace bulletincore {

enum class Layout { Form, Preprinted };

// The slaughter-kind choice: "Próprio", "Terceiro", "Todos".
enum class KindChoice { Own = 0, Third = 1, All = 2 };

struct PrintRequest {
    double company = 0;          // CODIGO_EMPRESA of the selected company
    QString companyUf;           // its state
    QDate from, to;              // the period listed
    KindChoice kind = KindChoice::Own;
    int grouped = 1;             // 1: the bulletin's species group only; 0: every species
    double bulletinId = 0;       // ID_BOLETIM_ABATE; 0: none
    QDateTime day;               // the bulletin's DATA
    double speciesGroup = 0;     // the bulletin's ID_GRUPO_ESPECIE
    bool ownCompany = false;     // the selected company is the session's
    Layout layout = Layout::Form;

    // "P" for own slaughter, "T" for any other choice.
    QString kindCode() const { return kind == KindChoice::Own ? QStringLiteral("P") : QStringLiteral("T"); }
    // The browse list's code: "P", "T" or "0" for all.
    QString listKindCode() const {
        return kind == KindChoice::Own ? QStringLiteral("P") : kind == KindChoice::Third ? QStringLiteral("T") : QStringLiteral("0");
    }
};

}  // namespace bulletincore
