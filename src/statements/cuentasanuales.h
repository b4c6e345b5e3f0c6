#pragma once
// The two annual statements, the profit-and-loss account and the balance
// sheet, laid out on a printer surface from the layout tables T_Perdygana and
// T_Balance over the working year's journal and, optionally, a comparison
// year's journal.
//
// Both share one frame: a page header per statement, two running line
// positions (the left half of the page, DEBE or ACTIVO, and the right half,
// HABER or PASIVO), a page-break check and the printer of a result line's
// amounts. Every amount is exact (the money type) and printed with the
// pattern "#,###,###,##0.00".
//
// A run is checked before anything is laid out (Comprobar_*): the layout's
// codes, rows and group accounts, the comparison year and the working year's
// journal. A run that fails part-way reports why and leaves nothing behind:
// the caller lays the document out on a recording surface and sends it to
// the printer only once it is complete.

#include "platform/db/connection.h"
#include "platform/db/money.h"
#include "platform/print/surface.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace CuentasAnuales {

inline const QString FormatoImporte = QStringLiteral("#,###,###,##0.00");

// What a run prints in its page headers and which journals it reads.
struct Datos {
    QString Empresa;       // the firm's name
    QString FechaMostrar;  // the date of every page header, as typed
    QString AnoActual;     // the working year's journal table, "T_2024"
    QString AnoAnt;        // the comparison year as typed; empty for none
};

// One row of a layout table, its columns in their order.
struct Fila {
    qint64 id = 0;
    QString Indice;
    QString TEXTO_IND;
    QString C_ASO;
    QString SIGNO;
};

// The heading codes of each statement, in the order they print.
QStringList Codigos_Perdidas_Ganancias();
QStringList Codigos_Balance();

// Why a run cannot start: the message and the title of its box; empty text
// when it can.
struct Fallo {
    QString texto;
    QString titulo;
    explicit operator bool() const { return !texto.isEmpty(); }
};

// The checks before the printer dialog: the comparison box (empty, or four
// digits whose year table exists), the working year's journal table, and
// the layout: every code with rows, its first row with a heading text, and
// each row's group account. A profit-and-loss row names with 3 or 4
// characters chart groups of that length, every one with a name; a balance
// row names three-digit chart groups, and only a code's single title row
// leaves it empty.
// The chart's groups that the layout's rows name, read once by the check
// for the printout that follows it (see Marco::Usar_Plan).
struct PlanLeido {
    QString tabla;  // the layout table
    QHash<QString, QList<std::pair<QString, QString>>> grupos;
};
Fallo Comprobar_Perdidas_Ganancias(db::Connection &conexion, const Datos &datos,
                                   std::optional<PlanLeido> *leido = nullptr);
Fallo Comprobar_Balance(db::Connection &conexion, const Datos &datos, std::optional<PlanLeido> *leido = nullptr);

// The shared frame and the state of one run.
class Marco {
public:
    Marco(print::Surface &impresora, db::Connection &conexion, const Datos &datos);
    // The frame alone, for a caller that prints no statement body.
    static std::unique_ptr<Marco> Solo(print::Surface &impresora, db::Connection &conexion, const Datos &datos);
    virtual ~Marco() = default;

    // The groups a check has just read, so the run does not read them again.
    void Usar_Plan(const PlanLeido &plan) { plan_.insert(plan.tabla, plan.grupos); }

    // The Y of the next line of the left and of the right half, in mm.
    double PosY_Izquierda = 40;
    double PosY_Derecha = 40;

    // The page header of each statement on the current page: both
    // positions back to 40, the font Arial at the size it had.
    void Cabecera_Perdidas_Ganancias();
    void Cabecera_Balance();
    // A new page with the statement's header when either position has
    // passed 265 mm.
    void Comprobar_Salto_Perdidas_Ganancias();
    void Comprobar_Salto_Balance();
    // The amounts of one result line at PosY_Derecha: a positive working-year
    // amount right-aligned at 75 mm, a negative one as its absolute value at
    // 175; the comparison year's at 95 and 195; zero prints nothing.
    void Imprimir_Importes(const db::Money &actual, const db::Money &anterior);

protected:
    enum Alineacion { Derecha = 0, Centro = 1, Izquierda = 2 };
    void Texto(double x, double y, const QString &texto, Alineacion alineacion);
    void Importe(double x, double y, const db::Money &importe);
    // Both positions to the larger one.
    void Alinear();
    // The statement's own page-break check and group line.
    virtual void Salto() = 0;
    virtual void Linea_Grupo(const Fila &fila, bool izquierda, db::Money &suma, db::Money &sumaAnt) = 0;
    // One heading of the left or right half: the text of its first row of
    // `tabla`, a line per row, an empty line, and the sub-total (22
    // underscores 6 mm above it) when either sum is not zero, added to the
    // side's section sums; `saltoTrasSubtotal` checks the page after it.
    // The heading's sums are 0 again on return.
    void Encabezado(const QString &tabla, const QString &codigo, bool izquierda, db::Money &suma, db::Money &sumaAnt,
                    bool saltoTrasSubtotal);

    // The balance of one group account in a year: the chart's groups
    // matching `C_ASO` as a pattern, joined with the journal lines whose
    // account's first `digitos` characters are the group's code; the first
    // (lowest) group that has lines, nullopt when none has. Throws
    // std::runtime_error when the data base fails.
    struct Grupo {
        QString codigo;
        QString descripcion;
        db::Money saldo;  // Haber − Debe
    };
    std::optional<Grupo> Consultar_Grupo(const QString &tabla, const QString &C_ASO, int digitos);
    // The rows of one heading code, without duplicates; throws when the
    // table cannot be read. Each table is read once per run.
    QList<Fila> Filas(const QString &tabla, const QString &codigo);

    // The comparison year's journal table; empty without one.
    QString tablaAnterior() const;

    print::Surface &impresora_;
    db::Connection &conexion_;
    Datos datos_;
    std::array<QString, 51> Lista_Indices;
    db::Money Suma_Izquierda, Suma_Derecha, Suma_Izquierda_Ant, Suma_Derecha_Ant;

private:
    // The balance of every account prefix of `digitos` characters of a
    // year's journal, read once per run (letter case ignored, as the data
    // base compares).
    const QHash<QString, db::Money> &Saldos(const QString &tabla, int digitos);
    QHash<QString, QHash<QString, db::Money>> saldos_;
    QHash<QString, QHash<QString, QList<Fila>>> formatos_;
    // By layout table, the chart's groups of up to four characters that its
    // rows' patterns match (see Consultar_Grupo), in code order.
    QHash<QString, QHash<QString, QList<std::pair<QString, QString>>>> plan_;
    // The layout table whose rows are being printed.
    QString formatoLeido_;

    void Cabecera(const QString &titulo, const QString &izquierda, const QString &derecha);
};

// The profit-and-loss account.
class PerdidasYGanancias : public Marco {
public:
    using Marco::Marco;

    // The whole account, from its first page to the end of the document;
    // the working year's result (VI), or nullopt with `error` when the run
    // fails (the surface then holds a partial document).
    std::optional<db::Money> Command1_Click(QString *error);

    // Prints the headings of one section from `posicion` of the code list;
    // on return it holds the position of the section's "STOP".
    void Imprimir_Seccion_Perdidas_Ganancias(int &posicion);

private:
    void Salto() override { Comprobar_Salto_Perdidas_Ganancias(); }
    void Linea_Grupo(const Fila &fila, bool debe, db::Money &suma, db::Money &sumaAnt) override;
    void Resultado(const char *izquierda, const char *derecha, const db::Money &actual, const db::Money &anterior);
};

// The balance sheet.
class Balance : public Marco {
public:
    using Marco::Marco;

    // The whole sheet, from its first page to the end of the document; false
    // with `error` when the run fails.
    bool Command2_Click(QString *error);

    // Prints section `seccion` (1 to 5) from `posicion` of the code list; on
    // return `posicion` holds the position of the section's "STOP" and
    // `seccion` is one greater.
    void Imprimir_Seccion_Balance(int &posicion, int &seccion);

    db::Money Total_Activo, Total_Activo_Ant, Total_Pasivo, Total_Pasivo_Ant;

private:
    // The heading sums of the call being printed: assets and liabilities,
    // working year and comparison year.
    struct Sumas {
        db::Money activo, activoAnt, pasivo, pasivoAnt;
    };
    void Salto() override { Comprobar_Salto_Balance(); }
    void Linea_Grupo(const Fila &fila, bool activo, db::Money &suma, db::Money &sumaAnt) override;
    void Total_Seccion(int &seccion);
};

// Replaces the working year's temporary result line: in one transaction,
// every line of entry -1 goes and, when `resultado` is not zero, one line
// on 129000000 dated 31 December of the year takes its place (a profit in
// Haber, a loss in Debe). False with `error` when the data base refuses it;
// nothing changes then.
bool Escribir_Resultado(db::Connection &conexion, const QString &tabla, const db::Money &resultado,
                        QString *error = nullptr);

}  // namespace CuentasAnuales
