/*
 * Prints two annual statements, each with an optional comparison year beside the working one, and
 * stores the year's result as a temporary journal entry. The Comprobar functions test years,
 * layout tables and chart groups beforehand and can hand on the groups they read. Printing walks a
 * code list up to a STOP; Encabezado fetches a code's rows, and Linea_Grupo looks up each row's
 * balance, prints it and adds it to the heading's sum, which then passes into the column totals.
 * Both columns' heights and totals are shared state, so sections run in order with totals cleared
 * between them. Failures travel as exceptions to Command1_Click and Command2_Click.
 */
#include "statements/cuentasanuales.h"

#include "journal/diario.h"
#include "platform/db/dialect.h"
#include "platform/db/identifiers.h"
#include "platform/db/spanishcollation.h"
#include "shell/configuracion.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace CuentasAnuales {

namespace {

const QString TablaPerdidas = QStringLiteral("T_Perdygana");
const QString TablaBalance = QStringLiteral("T_Balance");
const QString Parar = QStringLiteral("STOP");

// The code list of each statement, position by position ("STOP" ends a
// section).
const char *const ListaPerdidas[] = {"A1",  "B1",  "A2",   "B2",  "A3",  "B3",  "A4",   "B4",  "A5",   "A6",  "STOP",
                                     "A7",  "B5",  "A8",   "B6",  "A9",  "B7",  "B8",   "STOP",
                                     "A10", "B9",  "A11",  "B10", "A12", "B11", "A13",  "B12", "A14",  "B13", "STOP",
                                     "A15", "STOP"};
// InicioSeccion holds positions in this list, so adding or removing a code means correcting the
// starts of the sections after it. Section A has nine codes at 0 to 8 and its STOP at 9, hence B
// starts at 10; B ends with its STOP at 18, hence C starts at 19.
const char *const ListaBalance[] = {
    "AA",   "PA",   "PAI",  "PAII",  "PAIII", "PAIV", "PAV",   "PAVI", "PAVII", "STOP",                            // A
    "AB",   "PB",   "ABI",  "ABII",  "ABIII", "ABIV", "ABV",   "ABVI", "STOP",                                     // B
    "AC",   "PC",   "STOP",                                                                                       // C
    "AD",   "PD",   "ADI",  "PDI",   "ADII",  "PDII", "ADIII", "PDIII", "ADIV", "PDIV", "ADV", "PDV", "ADVI", "ADVII",
    "STOP",                                                                                                       // D
    "PE",   "PEI",  "PEII", "PEIII", "PEIV",  "PEV",  "PEVI",  "PEVII", "STOP"};                                  // E
// Where each balance-sheet section starts in that list.
const int InicioSeccion[] = {0, 10, 19, 22, 37};

template <size_t N>
QStringList codigos(const char *const (&lista)[N])
{
    // The STOP markers are dropped because the result feeds the layout check, which demands rows
    // in the table for each code it is given.
    QStringList c;
    for (const char *codigo : lista) {
        if (qstrcmp(codigo, "STOP") != 0)
            c << QString::fromLatin1(codigo);
    }
    return c;
}

// Running sums: a total beyond the money type's range stops the run.
void sumar(db::Money &suma, const db::Money &importe)
{
    // On overflow the exception leaves before the assignment, so suma keeps its last good value.
    const auto r = suma + importe;
    if (!r)
        throw std::runtime_error("Un importe supera el maximo que admite la moneda.");
    suma = *r;
}

db::Money mas(const db::Money &a, const db::Money &b)
{
    // Adding through sumar gives the results the same range check as the running sums; menos goes
    // through here too.
    db::Money r = a;
    sumar(r, b);
    return r;
}

db::Money menos(const db::Money &a, const db::Money &b) { return mas(a, -b); }

// The text crosses std::string as UTF-8 and is read back with fromStdString in the two click
// methods, so accented letters survive the trip.
[[noreturn]] void fallar(const QString &texto) { throw std::runtime_error(texto.toStdString()); }

// The rows of a layout table by code (letter case ignored, as the data
// base compares), each code's without duplicate rows, in `id` order or, with
// `porCuenta`, in the text order of C_ASO (an empty one first).
using Formato = QHash<QString, QList<Fila>>;
std::optional<Formato> leerFormato(db::Connection &conexion, const QString &tabla, bool porCuenta)
{
    auto q = conexion.select(QStringLiteral("SELECT id, Indice, TEXTO_IND, C_ASO, SIGNO FROM %1").arg(tabla));
    if (!q)
        return std::nullopt;
    Formato formato;
    while (q->next()) {
        const Fila f{q->value(0).toLongLong(), q->value(1).toString(), q->value(2).toString(), q->value(3).toString(),
                     q->value(4).toString()};
        // The key is case-folded, so rows whose Indice differs just in letter case land under one
        // code. Lookups in this table must fold the code too.
        QList<Fila> &filas = formato[f.Indice.toCaseFolded()];
        const bool repetida = std::any_of(filas.cbegin(), filas.cend(), [&](const Fila &o) {
            return o.id == f.id && o.Indice == f.Indice && o.TEXTO_IND == f.TEXTO_IND && o.C_ASO == f.C_ASO &&
                   o.SIGNO == f.SIGNO;
        });
        if (!repetida)
            filas << f;
    }
    // The order matters beyond the sequence of lines: the first row of a code supplies the heading
    // text that Encabezado prints and comprobarFormato requires. With porCuenta, a title row with
    // an empty C_ASO therefore comes before rows that name an account; equal accounts fall back to
    // id.
    for (QList<Fila> &filas : formato)
        std::stable_sort(filas.begin(), filas.end(), [porCuenta](const Fila &a, const Fila &b) {
            if (porCuenta && a.C_ASO != b.C_ASO)
                return a.C_ASO < b.C_ASO;
            return a.id < b.id;
        });
    return formato;
}

const QString TituloDatos = QStringLiteral("Error en entrada de datos");

// The comparison box and the two journals.
Fallo comprobarEjercicios(db::Connection &conexion, const Datos &datos)
{
    // An empty AnoAnt means no comparison column and is accepted. Otherwise it is a bare year such
    // as 2023, and its digits are checked before they become part of the table name T_2023.
    if (!datos.AnoAnt.isEmpty()) {
        static const QRegularExpression cuatroCifras(QStringLiteral("^[0-9]{4}$"));
        if (!cuatroCifras.match(datos.AnoAnt).hasMatch())
            return {QStringLiteral("El año a comparar \"%1\" no es un año de cuatro cifras (Formato AAAA).")
                        .arg(datos.AnoAnt),
                    TituloDatos};
        if (!conexion.tableExists(QStringLiteral("T_") + datos.AnoAnt))
            return {QStringLiteral("No hay diario del ejercicio %1 (tabla T_%1) en la base de datos.").arg(datos.AnoAnt),
                    TituloDatos};
    }
    // Unlike AnoAnt, AnoActual is already a table name, such as T_2024; the message and the
    // printed headings take its last four characters as the year.
    if (!db::isYearTableName(datos.AnoActual))
        return {QStringLiteral("El ejercicio de trabajo \"%1\" no es un ejercicio valido.").arg(datos.AnoActual),
                TituloDatos};
    if (!conexion.tableExists(datos.AnoActual))
        return {QStringLiteral("No hay diario del ejercicio %1 (tabla %2) en la base de datos.")
                    .arg(datos.AnoActual.right(4), datos.AnoActual),
                TituloDatos};
    return {};
}

// The chart's groups of up to four characters that the associated accounts
// of a layout table's rows match as patterns: by pattern (letter case
// ignored, as the data base compares), each in code order with its name.
// One statement for the whole table; nullopt when it cannot be read.
using Grupos = QHash<QString, QList<std::pair<QString, QString>>>;
std::optional<Grupos> gruposDelFormato(db::Connection &conexion, const QString &tabla)
{
    // The layout's patterns are few and so are the chart's short groups: they
    // are matched here, as the data base's LIKE would, rather than by a join
    // that compares every pair on the server.
    auto patrones = conexion.select(QStringLiteral("SELECT DISTINCT C_ASO FROM %1 WHERE C_ASO IS NOT NULL").arg(tabla));
    if (!patrones)
        return std::nullopt;
    QStringList C_ASO;
    while (patrones->next())
        C_ASO << patrones->value(0).toString();
    // Code order is part of the result: Consultar_Grupo walks the list and stops at the first
    // group that has a balance, so changing this ORDER BY could change which group a row prints.
    auto q = conexion.select(QStringLiteral("SELECT COD_CUENTA, DESCRIPCION FROM T_CUENTAS WHERE LENGTH(COD_CUENTA) <= 4 "
                                            "ORDER BY COD_CUENTA"));
    if (!q)
        return std::nullopt;
    Grupos grupos;
    while (q->next()) {
        if (q->value(0).isNull())
            continue;
        const QString codigo = q->value(0).toString();
        const QString nombre = q->value(1).toString();
        for (const QString &patron : std::as_const(C_ASO)) {
            if (!db::spanishLike(patron, codigo))
                continue;
            // DISTINCT may still return two patterns that differ in letter case, and both fold to
            // this key. The same group would then be added twice, as it would for a repeated chart
            // row, so a pair of code and name already listed is skipped.
            QList<std::pair<QString, QString>> &lista = grupos[patron.toCaseFolded()];
            std::pair grupo{codigo, nombre};
            if (!lista.contains(grupo))
                lista << std::move(grupo);
        }
    }
    return grupos;
}

// The groups of `C_ASO`'s length that it matches as a pattern, each with its
// name, from the layout's groups read once (`grupos`, read here the first
// time); nullopt when the chart cannot be read.
std::optional<QList<std::pair<QString, QString>>> gruposDelPlan(db::Connection &conexion, const QString &tabla,
                                                                std::optional<Grupos> &grupos, const QString &C_ASO)
{
    // Reading waits until a row really needs the chart, and the result stays with the caller, so
    // the following rows of the same check cost no further query.
    if (!grupos)
        grupos = gruposDelFormato(conexion, tabla);
    if (!grupos)
        return std::nullopt;
    // A pattern can match codes of other lengths. With the wildcard %, the three characters 57%
    // match 57, 570 and 5700, and of these the length test keeps 570.
    QList<std::pair<QString, QString>> mismos;
    for (const auto &grupo : grupos->value(C_ASO.toCaseFolded()))
        if (grupo.first.size() == C_ASO.size())
            mismos << grupo;
    return mismos;
}

// The groups a passed check read, for its caller to print with.
void guardarPlan(const Fallo &fallo, const QString &tabla, std::optional<Grupos> &plan,
                 std::optional<PlanLeido> *leido)
{
    // The groups are moved out, so plan must not be used after this. A failed check hands over
    // nothing, and neither does one in which no row needed the chart.
    if (leido && !fallo && plan)
        *leido = PlanLeido{tabla, std::move(*plan)};
}

// The layout checks shared by both statements; `fila` judges one row of a
// code (given how many rows the code has) and says what is wrong with it.
template <class Juicio>
Fallo comprobarFormato(db::Connection &conexion, const QString &tabla, const QStringList &lista, bool porCuenta,
                       const QString &titulo, Juicio fila)
{
    // The checks go from the table to its codes to their rows and stop at the first failure, so
    // the user is told one thing at a time. The table must exist before leerFormato selects from
    // it.
    if (!conexion.tableExists(tabla))
        return {QStringLiteral("Falta la tabla %1 en la base de datos.").arg(tabla), titulo};
    const auto formato = leerFormato(conexion, tabla, porCuenta);
    if (!formato)
        return {conexion.lastError(), titulo};
    for (const QString &codigo : lista) {
        const QList<Fila> filas = formato->value(codigo.toCaseFolded());
        if (filas.isEmpty())
            return {QStringLiteral("El codigo %1 no tiene filas en la tabla %2.").arg(codigo, tabla), titulo};
        if (filas.first().TEXTO_IND.trimmed().isEmpty())
            return {QStringLiteral("La primera fila del codigo %1 de la tabla %2 no tiene texto.").arg(codigo, tabla),
                    titulo};
        for (const Fila &f : filas) {
            // An empty text from the judge means the row is right; anything else is wrapped with
            // the row's id, code and table.
            const QString mal = fila(f, int(filas.size()));
            if (!mal.isEmpty())
                return {QStringLiteral("La fila %1 (codigo %2) de la tabla %3: %4").arg(f.id).arg(codigo, tabla, mal),
                        titulo};
        }
    }
    return {};
}

}  // namespace

QStringList Codigos_Perdidas_Ganancias() { return codigos(ListaPerdidas); }
QStringList Codigos_Balance() { return codigos(ListaBalance); }

Fallo Comprobar_Perdidas_Ganancias(db::Connection &conexion, const Datos &datos, std::optional<PlanLeido> *leido)
{
    if (const Fallo f = comprobarEjercicios(conexion, datos))
        return f;
    // Filled by the judge below through gruposDelPlan and passed to guardarPlan once the check has
    // ended.
    std::optional<Grupos> plan;
    const Fallo f = comprobarFormato(
        conexion, TablaPerdidas, Codigos_Perdidas_Ganancias(), false, QStringLiteral("Formato de Perdidas y Ganancias"),
        [&](const Fila &fila, int) -> QString {
            const QString cuenta = QStringLiteral("la cuenta asociada \"%1\"").arg(fila.C_ASO);
            // The length decides how the row is printed later: Linea_Grupo groups the journal by
            // three digits for a three-character account and by four otherwise.
            if (fila.C_ASO.size() != 3 && fila.C_ASO.size() != 4)
                return cuenta + QStringLiteral(" no tiene 3 o 4 caracteres.");
            const auto grupos = gruposDelPlan(conexion, TablaPerdidas, plan, fila.C_ASO);
            if (!grupos)
                return conexion.lastError();
            if (grupos->isEmpty())
                return cuenta + QStringLiteral(" no es un grupo del plan contable.");
            for (const auto &[codigo, nombre] : *grupos) {
                if (nombre.trimmed().isEmpty())
                    return QStringLiteral("el grupo %1 del plan contable no tiene descripcion.").arg(codigo);
            }
            return {};
        });
    guardarPlan(f, TablaPerdidas, plan, leido);
    return f;
}

Fallo Comprobar_Balance(db::Connection &conexion, const Datos &datos, std::optional<PlanLeido> *leido)
{
    if (const Fallo f = comprobarEjercicios(conexion, datos))
        return f;
    std::optional<Grupos> plan;
    const Fallo f = comprobarFormato(conexion, TablaBalance, Codigos_Balance(), true,
                            QStringLiteral("Formato del Balance de Situacion"), [&](const Fila &fila, int filas) -> QString {
                                // A row without an account finds no group when printed and so
                                // yields no line; it serves as the heading of a code that has no
                                // amounts of its own.
                                if (fila.C_ASO.isEmpty())
                                    return filas == 1 ? QString()
                                                      : QStringLiteral("solo una fila de titulo, unica de su codigo, "
                                                                       "puede dejar vacia la cuenta asociada.");
                                const QString cuenta = QStringLiteral("la cuenta asociada \"%1\"").arg(fila.C_ASO);
                                // The balance sheet asks for balances by three digits, whatever
                                // the row, so a four-character group could not be found there.
                                if (fila.C_ASO.size() != 3)
                                    return cuenta + QStringLiteral(" no tiene 3 caracteres.");
                                const auto grupos = gruposDelPlan(conexion, TablaBalance, plan, fila.C_ASO);
                                if (!grupos)
                                    return conexion.lastError();
                                if (grupos->isEmpty())
                                    return cuenta + QStringLiteral(" no es un grupo del plan contable.");
                                return {};
                            });
    guardarPlan(f, TablaBalance, plan, leido);
    return f;
}

// ---------------------------------------------------------------------------
// The frame.

Marco::Marco(print::Surface &impresora, db::Connection &conexion, const Datos &datos)
    : impresora_(impresora), conexion_(conexion), datos_(datos)
{
}

void Marco::Texto(double x, double y, const QString &texto, Alineacion alineacion)
{
    Configuracion::Imprimir_Texto(impresora_, x, y, texto, alineacion, 3);
}

void Marco::Importe(double x, double y, const db::Money &importe)
{
    // Amounts are right-aligned, so x is the right edge of the column: 65 and 85 past a side's
    // left margin for the working and the comparison year.
    Texto(x, y, importe.format(FormatoImporte), Derecha);
}

// Moves the higher column down to the lower one, so that what follows starts on one line across
// both sides and overprints neither.
void Marco::Alinear() { PosY_Izquierda = PosY_Derecha = std::max(PosY_Izquierda, PosY_Derecha); }

void Marco::Cabecera(const QString &titulo, const QString &izquierda, const QString &derecha)
{
    print::Surface &p = impresora_;
    // Size and boldness are saved here and put back at the end, because a page break can fall in
    // the middle of a section and its next line must go on in the same type. The font name is not
    // saved: the body goes on in Arial.
    const double tamano = qRound(p.font().size);
    // The header is never bold, even on a page that a bold line began; the
    // line goes on bold after it.
    const bool negrita = p.font().bold;
    p.setFontBold(false);
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(16);
    Texto(105, 8, titulo, Centro);
    p.setFontSize(12);
    // Each tab of the firm line prints as four blanks.
    const QString tab = QStringLiteral("    ");
    Texto(105, 15,
          datos_.Empresa + tab + QStringLiteral("FECHA: ") + datos_.FechaMostrar + tab + QStringLiteral("PAGINA: ") +
              QString::number(p.page()),
          Centro);
    const QString regla(83, u'_');
    Texto(105, 19, regla, Centro);
    Texto(105, 28, regla, Centro);
    p.setFontSize(9);
    Texto(25, 26, izquierda, Izquierda);
    Texto(120, 26, derecha, Izquierda);
    const QString ano = QStringLiteral("EJERC. ") + datos_.AnoActual.right(4);
    const QString anoAnt = QStringLiteral("EJERC. ") + datos_.AnoAnt;
    Texto(65, 26, ano, Izquierda);
    Texto(87, 26, anoAnt, Izquierda);
    Texto(162, 26, ano, Izquierda);
    Texto(184, 26, anoAnt, Izquierda);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(tamano);
    p.setFontBold(negrita);
    // Both columns restart together below the header. Methods that hold a reference to one of
    // these heights see the new value after a page break.
    PosY_Izquierda = 40;
    PosY_Derecha = 40;
}

void Marco::Cabecera_Perdidas_Ganancias()
{
    Cabecera(QStringLiteral("PERDIDAS Y GANANCIAS"), QStringLiteral("DEBE"), QStringLiteral("HABER"));
}

void Marco::Cabecera_Balance()
{
    Cabecera(QStringLiteral("BALANCE DE SITUACION"), QStringLiteral("ACTIVO"), QStringLiteral("PASIVO"));
}

void Marco::Comprobar_Salto_Perdidas_Ganancias()
{
    // The columns share the paper, so one of them passing 265 moves both to a new page. A height
    // of exactly 265 still prints. The test runs after the height has advanced, which means it
    // decides for the next line, not the last.
    if (PosY_Izquierda > 265 || PosY_Derecha > 265) {
        impresora_.newPage();
        Cabecera_Perdidas_Ganancias();
    }
}

void Marco::Comprobar_Salto_Balance()
{
    if (PosY_Izquierda > 265 || PosY_Derecha > 265) {
        impresora_.newPage();
        Cabecera_Balance();
    }
}

void Marco::Imprimir_Importes(const db::Money &actual, const db::Money &anterior)
{
    const db::Money cero;
    // The sign picks the side: a profit prints on the left and a loss on the right without its
    // minus, so -1500 appears as 1500 at 175. Zero prints nothing. The height is always the right
    // column's, so callers bring that one to the line they want.
    if (actual > cero)
        Importe(75, PosY_Derecha, actual);
    else if (actual < cero)
        Importe(175, PosY_Derecha, -actual);
    if (anterior > cero)
        Importe(95, PosY_Derecha, anterior);
    else if (anterior < cero)
        Importe(195, PosY_Derecha, -anterior);
}

QString Marco::tablaAnterior() const { return datos_.AnoAnt.isEmpty() ? QString() : QStringLiteral("T_") + datos_.AnoAnt; }

QList<Fila> Marco::Filas(const QString &tabla, const QString &codigo)
{
    // The layout is read once per table and kept for the life of the object. The balance sheet's
    // rows are sorted by account and the other table's by id, as in the checks.
    auto formato = formatos_.constFind(tabla);
    if (formato == formatos_.constEnd()) {
        const auto leido = leerFormato(conexion_, tabla, tabla == TablaBalance);
        if (!leido)
            fallar(conexion_.lastError());
        formato = formatos_.insert(tabla, *leido);
    }
    // Consultar_Grupo looks for its groups under the table noted here, so rows must be fetched
    // through this method before their balances are asked for.
    formatoLeido_ = tabla;
    return formato->value(codigo.toCaseFolded());
}

const QHash<QString, db::Money> &Marco::Saldos(const QString &tabla, int digitos)
{
    // Balances are kept per table and prefix length, so a statement queries the journal once for
    // each pair. Postings made after that are not seen by this object. The returned reference is
    // for immediate use, since a later call that adds an entry may move the stored ones.
    const QString clave = tabla + u'/' + QString::number(digitos);
    const auto hecho = saldos_.constFind(clave);
    if (hecho != saldos_.constEnd())
        return *hecho;
    // Only names the program makes enter the statement.
    if (!db::isYearTableName(tabla))
        fallar(QStringLiteral("Nombre de ejercicio no valido: %1").arg(tabla));
    // Each account counts under its first digits: with three, 430000001 and 430000002 both go into
    // 430. The balance is credit minus debit, so debit balances are negative throughout this code.
    // No entry is left out, not even the temporary one that Escribir_Resultado writes.
    auto q = conexion_.select(QStringLiteral("SELECT SUBSTR(Cuenta, 1, %2), SUM(Haber - Debe) FROM %1 "
                                             "WHERE Cuenta IS NOT NULL GROUP BY SUBSTR(Cuenta, 1, %2)")
                                  .arg(tabla)
                                  .arg(digitos));
    if (!q)
        fallar(conexion_.lastError());
    QHash<QString, db::Money> saldos;
    while (q->next()) {
        const QString prefijo = q->value(0).toString();
        const auto saldo = db::Money::fromVariant(q->value(1));
        // Prefixes the data base kept apart by letter case fold to one key here, which is why the
        // sum is added to what the key holds instead of assigned.
        db::Money &total = saldos[prefijo.toCaseFolded()];
        if (!saldo || !(total + *saldo))
            fallar(QStringLiteral("El saldo del grupo %1 supera el maximo que admite la moneda.").arg(prefijo));
        total = *(total + *saldo);
    }
    return *saldos_.insert(clave, saldos);
}

std::optional<Marco::Grupo> Marco::Consultar_Grupo(const QString &tabla, const QString &C_ASO, int digitos)
{
    // Title rows have no associated account and so no balance.
    if (C_ASO.isEmpty())
        return std::nullopt;
    const QHash<QString, db::Money> &saldos = Saldos(tabla, digitos);
    // The layout's groups, read once for all its rows.
    auto grupos = plan_.constFind(formatoLeido_);
    if (grupos == plan_.constEnd()) {
        // An empty name means that Filas has not run yet, and there is no layout to take patterns
        // from.
        if (formatoLeido_.isEmpty())
            fallar(QStringLiteral("No se ha leido el formato del estado"));
        const auto leidos = gruposDelFormato(conexion_, formatoLeido_);
        if (!leidos)
            fallar(conexion_.lastError());
        grupos = plan_.insert(formatoLeido_, *leidos);
    }
    // The first group in code order that has postings answers for the row; further matches are not
    // added to it. A code longer than the prefix is passed over because no balance is keyed that
    // long. Having no postings gives nullopt, which differs from a balance of zero.
    for (const auto &[codigo, descripcion] : grupos->value(C_ASO.toCaseFolded())) {
        if (codigo.size() > digitos)
            continue;
        const auto saldo = saldos.constFind(codigo.toCaseFolded());
        if (saldo != saldos.constEnd())
            return Grupo{codigo, descripcion, *saldo};
    }
    return std::nullopt;
}

void Marco::Encabezado(const QString &tabla, const QString &codigo, bool izquierda, db::Money &suma,
                       db::Money &sumaAnt, bool saltoTrasSubtotal)
{
    const QList<Fila> filas = Filas(tabla, codigo);
    if (filas.isEmpty())
        fallar(QStringLiteral("El codigo %1 no tiene filas en la tabla %2.").arg(codigo, tabla));
    // A reference, not a copy: Salto and Linea_Grupo move the same height, and a page break inside
    // them resets it to 40.
    double &y = izquierda ? PosY_Izquierda : PosY_Derecha;
    const double x = izquierda ? 10 : 110;
    Texto(x, y, filas.first().TEXTO_IND, Izquierda);
    y += 4;
    Salto();
    for (const Fila &f : filas)
        Linea_Grupo(f, izquierda, suma, sumaAnt);
    y += 4;
    Salto();
    // Nothing to sum up, so no rule and no subtotal; this also holds when the lines cancel out,
    // such as 50 and -50. The sums are zero already and need no clearing.
    if (suma.isZero() && sumaAnt.isZero())
        return;
    Texto(x + 85, y - 6, QString(22, u'_'), Derecha);
    Importe(x + 65, y, suma);
    Importe(x + 85, y, sumaAnt);
    y += 4;
    if (saltoTrasSubtotal)
        Salto();
    // The heading's subtotal moves into its side's column totals, from which the results and
    // section totals are taken. The sums are then cleared because the balance sheet passes the
    // same variables for its next heading, which would otherwise count this one again.
    sumar(izquierda ? Suma_Izquierda : Suma_Derecha, suma);
    sumar(izquierda ? Suma_Izquierda_Ant : Suma_Derecha_Ant, sumaAnt);
    suma = sumaAnt = db::Money();
}

namespace {

// The frame without a statement of its own.
class MarcoSolo : public Marco {
public:
    using Marco::Marco;

private:
    // With no page breaks and no group lines, Encabezado on this frame prints the heading's text
    // and adds no amounts to the sums it was given.
    void Salto() override {}
    void Linea_Grupo(const Fila &, bool, db::Money &, db::Money &) override {}
};

}  // namespace

std::unique_ptr<Marco> Marco::Solo(print::Surface &impresora, db::Connection &conexion, const Datos &datos)
{
    return std::make_unique<MarcoSolo>(impresora, conexion, datos);
}

// ---------------------------------------------------------------------------
// The profit-and-loss account.

std::optional<db::Money> PerdidasYGanancias::Command1_Click(QString *error)
{
    try {
        // Lista_Indices must have room for the 32 entries of the list. Blanking it first leaves
        // unused places empty, and the section loop ignores an empty code.
        Lista_Indices.fill(QString());
        int n = 0;
        for (const char *codigo : ListaPerdidas)
            Lista_Indices[n++] = QString::fromLatin1(codigo);
        // Encabezado keeps adding to these totals, so each section must start from zero, and a
        // result must be taken from them before the next call clears them.
        const auto ceros = [this] { Suma_Izquierda = Suma_Derecha = Suma_Izquierda_Ant = Suma_Derecha_Ant = db::Money(); };
        const auto paso = [this] {
            PosY_Derecha += 8;
            Comprobar_Salto_Perdidas_Ganancias();
        };

        // Operating section and result I.
        ceros();
        Cabecera_Perdidas_Ganancias();
        int posicion = 0;
        Imprimir_Seccion_Perdidas_Ganancias(posicion);
        // The right column holds income and the left one expenses, so right minus left is positive
        // for a profit: 5000 against 4200 gives 800.
        const db::Money I = menos(Suma_Derecha, Suma_Izquierda), IAnt = menos(Suma_Derecha_Ant, Suma_Izquierda_Ant);
        paso();
        Resultado("I.BENEFICIOS DE EXPLOT.", "I.PERDIDAS DE EXPLOTACION.", I, IAnt);

        // Financial section, result II on the line where it ended.
        ceros();
        impresora_.newPage();
        Cabecera_Perdidas_Ganancias();
        // The starts 11, 19 and 30 are the places just after the STOPs at 10, 18 and 29 in
        // ListaPerdidas. A change to that list must be carried into these numbers.
        posicion = 11;
        Imprimir_Seccion_Perdidas_Ganancias(posicion);
        const db::Money II = menos(Suma_Derecha, Suma_Izquierda), IIAnt = menos(Suma_Derecha_Ant, Suma_Izquierda_Ant);
        Resultado("II.RESULT. FINAN. POSITIVOS.", "II.RESULT. FINAN. NEGATIVOS.", II, IIAnt);

        // Result III.
        ceros();
        const db::Money III = mas(I, II), IIIAnt = mas(IAnt, IIAnt);
        paso();
        PosY_Izquierda = PosY_Derecha;
        Resultado("III.BENEF.ACTIVID.ORDIN.", "III.PERD.ACTIVID.ORDIN.", III, IIIAnt);

        // Extraordinary section and result IV.
        impresora_.newPage();
        Cabecera_Perdidas_Ganancias();
        posicion = 19;
        Imprimir_Seccion_Perdidas_Ganancias(posicion);
        const db::Money IV = menos(Suma_Derecha, Suma_Izquierda), IVAnt = menos(Suma_Derecha_Ant, Suma_Izquierda_Ant);
        paso();
        Resultado("IV.RESULT. EXTR. POSITIVOS.", "IV.RESULT. EXTR. NEGATIVOS.", IV, IVAnt);

        // Result V.
        const db::Money V = mas(III, IV), VAnt = mas(IIIAnt, IVAnt);
        // Result IV has been taken from the totals by now; they are cleared so that the tax
        // section starts at zero.
        ceros();
        paso();
        PosY_Izquierda = PosY_Derecha;
        Resultado("V.BENEF.ANTES IMPUEST.", "V.PERD.ANTES IMPUERT.", V, VAnt);

        // The tax on profit and result VI.
        PosY_Izquierda = PosY_Derecha;
        paso();
        Alinear();
        posicion = 30;
        Imprimir_Seccion_Perdidas_Ganancias(posicion);
        // The tax code A15 prints on the left, so its amount lowers the result: with V at 1000 and
        // a tax of 250, VI is 1000 + (0 - 250) = 750.
        const db::Money VI = mas(V, menos(Suma_Derecha, Suma_Izquierda));
        const db::Money VIAnt = mas(VAnt, menos(Suma_Derecha_Ant, Suma_Izquierda_Ant));
        paso();
        Resultado("VI.RESULT.EJER. (BENEF.)", "VI.RESULT.EJER.(PERD.)", VI, VIAnt);
        // The document is closed just for a complete statement. A failure at any earlier step
        // jumps to the catch, and the caller gets nullopt and the text instead of a result.
        impresora_.endDoc();
        return VI;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return std::nullopt;
    }
}

void PerdidasYGanancias::Resultado(const char *izquierda, const char *derecha, const db::Money &actual,
                                   const db::Money &anterior)
{
    Texto(10, PosY_Derecha, QString::fromLatin1(izquierda), Izquierda);
    Texto(110, PosY_Derecha, QString::fromLatin1(derecha), Izquierda);
    Imprimir_Importes(actual, anterior);
}

void PerdidasYGanancias::Imprimir_Seccion_Perdidas_Ganancias(int &posicion)
{
    impresora_.setFontSize(8);
    for (; posicion < int(Lista_Indices.size()); ++posicion) {
        const QString &codigo = Lista_Indices[posicion];
        // The position stays on the STOP, so the caller sets the start of the next section itself.
        // Alinear leaves both heights equal for the result line that follows.
        if (codigo == Parar) {
            Alinear();
            return;
        }
        // Fresh sums for each heading; what it adds up to reaches the section through the column
        // totals.
        db::Money suma, sumaAnt;
        if (codigo.startsWith(u'A'))
            Encabezado(TablaPerdidas, codigo, true, suma, sumaAnt, false);
        else if (codigo.startsWith(u'B'))
            Encabezado(TablaPerdidas, codigo, false, suma, sumaAnt, false);
    }
}

void PerdidasYGanancias::Linea_Grupo(const Fila &fila, bool debe, db::Money &suma, db::Money &sumaAnt)
{
    // The prefix length must equal the account's own length, or the balances would be keyed by
    // codes that the row's groups do not have.
    const int digitos = fila.C_ASO.size() == 3 ? 3 : 4;
    const auto actual = Consultar_Grupo(datos_.AnoActual, fila.C_ASO, digitos);
    std::optional<Grupo> anterior;
    if (!datos_.AnoAnt.isEmpty())
        anterior = Consultar_Grupo(tablaAnterior(), fila.C_ASO, digitos);
    const db::Money cero;
    // The amount a balance shows under the row's sign code, if any: on the
    // debit side the debit balance, on the credit side the credit balance;
    // "D" or "H" only from zero up, "DH" whatever its sign.
    const auto importe = [&](const db::Money &saldo) -> std::optional<db::Money> {
        // Balances are credit minus debit, so the debit side turns the sign. A balance of -800
        // there gives 800 and prints under D or DH; a balance of 50 gives -50, which D leaves out
        // and DH prints as negative.
        const db::Money a = debe ? -saldo : saldo;
        if (fila.SIGNO == (debe ? QLatin1String("D") : QLatin1String("H")))
            return a >= cero ? std::optional(a) : std::nullopt;
        if (fila.SIGNO == QLatin1String("DH"))
            return a;
        return std::nullopt;
    };
    double &y = debe ? PosY_Izquierda : PosY_Derecha;
    const double x = debe ? 10 : 110;
    const auto lineaAnterior = [&] {
        if (!anterior)
            return;
        if (const auto a = importe(anterior->saldo)) {
            Importe(x + 85, y, *a);
            sumar(sumaAnt, *a);
        }
    };
    // A credit heading leaves a group out of the working-year column when
    // its balance there is a debit one, unless the row is "DH", which shows
    // it whatever its sign.
    const bool conActual = actual && (debe || actual->saldo >= cero || fila.SIGNO == QLatin1String("DH"));
    // The group's code and name come from the working year when that column is shown and otherwise
    // from the comparison year. With neither there is no line and the height does not move.
    const std::optional<Grupo> &rotulo = conActual ? actual : anterior;
    if (!rotulo)
        return;
    Texto(x, y, rotulo->codigo, Izquierda);
    Texto(x + 10, y, rotulo->descripcion.left(30), Izquierda);
    if (conActual) {
        if (const auto a = importe(actual->saldo)) {
            Importe(x + 65, y, *a);
            sumar(suma, *a);
        }
    }
    lineaAnterior();
    y += 4;
    Comprobar_Salto_Perdidas_Ganancias();
}

// ---------------------------------------------------------------------------
// The balance sheet.

bool Balance::Command2_Click(QString *error)
{
    try {
        // The list is filled section by section below at the same positions as in ListaBalance, so
        // Lista_Indices needs room for its 46 entries.
        Lista_Indices.fill(QString());
        Total_Activo = Total_Activo_Ant = Total_Pasivo = Total_Pasivo_Ant = db::Money();
        Suma_Izquierda = Suma_Derecha = Suma_Izquierda_Ant = Suma_Derecha_Ant = db::Money();
        for (int seccion = 1; seccion <= 5; ++seccion) {
            const int inicio = InicioSeccion[seccion - 1];
            for (int n = inicio; n < int(std::size(ListaBalance)); ++n) {
                Lista_Indices[n] = QString::fromLatin1(ListaBalance[n]);
                if (Lista_Indices[n] == Parar)
                    break;
            }
            if (seccion == 1)
                Cabecera_Balance();
            // Copies, because the section printing advances both: posicion runs to the STOP and
            // Total_Seccion raises the section number. The loop's own counter must not be raised a
            // second time.
            int posicion = inicio, numero = seccion;
            Imprimir_Seccion_Balance(posicion, numero);
            // Total_Seccion moves the right height alone past the total line; without this the
            // left column of the next section would start above it and overprint.
            Alinear();
        }
        impresora_.setFontBold(true);
        Texto(10, PosY_Derecha, QStringLiteral("TOTAL ACTIVO (A+B+C+D)..."), Izquierda);
        // Total_Seccion has collected these from the five sections. Section E has no asset codes
        // and adds zero to the assets, which is why that label stops at D.
        Importe(75, PosY_Derecha, Total_Activo);
        Importe(95, PosY_Derecha, Total_Activo_Ant);
        Texto(110, PosY_Derecha, QStringLiteral("TOTAL PASIVO (A+B+C+D+E).."), Izquierda);
        Importe(175, PosY_Derecha, Total_Pasivo);
        Importe(195, PosY_Derecha, Total_Pasivo_Ant);
        impresora_.setFontBold(false);
        Total_Activo = Total_Activo_Ant = Total_Pasivo = Total_Pasivo_Ant = db::Money();
        impresora_.endDoc();
        return true;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
}

void Balance::Imprimir_Seccion_Balance(int &posicion, int &seccion)
{
    impresora_.setFontSize(8);
    // One set of sums serves the whole section, since Encabezado clears a pair after passing its
    // subtotal on.
    Sumas sumas;
    for (; posicion < int(Lista_Indices.size()); ++posicion) {
        const QString &codigo = Lista_Indices[posicion];
        if (codigo == Parar) {
            Total_Seccion(seccion);
            return;
        }
        if (codigo.startsWith(u'A'))
            Encabezado(TablaBalance, codigo, true, sumas.activo, sumas.activoAnt, true);
        else if (codigo.startsWith(u'P'))
            Encabezado(TablaBalance, codigo, false, sumas.pasivo, sumas.pasivoAnt, true);
    }
}

void Balance::Linea_Grupo(const Fila &fila, bool activo, db::Money &suma, db::Money &sumaAnt)
{
    const db::Money cero;
    // The amount the sign table gives a balance B (credit minus debit), if
    // any.
    const auto importe = [&](const db::Money &b) -> std::optional<db::Money> {
        // For assets the sign is turned: a balance of -500 prints 500, and one of 200 prints -200
        // under D or DH. SS prints just the balance that belongs to the side, so a group listed
        // under SS on both sides appears once: at 300 among the liabilities, at -300 among the
        // assets.
        if (activo) {
            if (fila.SIGNO == QLatin1String("D") || fila.SIGNO == QLatin1String("DH"))
                return b != cero ? std::optional(-b) : std::nullopt;
            if (fila.SIGNO == QLatin1String("SS"))
                return b < cero ? std::optional(-b) : std::nullopt;
            return std::nullopt;
        }
        if (fila.SIGNO == QLatin1String("H"))
            return b != cero ? std::optional(b) : std::nullopt;
        if (fila.SIGNO == QLatin1String("DH"))
            return b != cero ? std::optional(b < cero ? -b : b) : std::nullopt;
        if (fila.SIGNO == QLatin1String("SS"))
            return b > cero ? std::optional(b) : std::nullopt;
        return std::nullopt;
    };
    double &y = activo ? PosY_Izquierda : PosY_Derecha;
    const double x = activo ? 10 : 110;
    const auto actual = Consultar_Grupo(datos_.AnoActual, fila.C_ASO, 3);
    if (actual && actual->saldo.isZero())
        return;  // a group the year moved to nothing: no line, no comparison
    // A comparison balance of zero is treated as no group at all, so it cannot bring about a line
    // of its own.
    const auto grupoAnterior = [&]() -> std::optional<Grupo> {
        if (datos_.AnoAnt.isEmpty())
            return std::nullopt;
        auto g = Consultar_Grupo(tablaAnterior(), fila.C_ASO, 3);
        if (g && g->saldo.isZero())
            return std::nullopt;
        return g;
    };
    if (actual) {
        if (const auto a = importe(actual->saldo)) {
            Texto(x, y, actual->codigo, Izquierda);
            Texto(x + 10, y, actual->descripcion.left(30), Izquierda);
            Importe(x + 65, y, *a);
            sumar(suma, *a);
        }
        if (const auto anterior = grupoAnterior()) {
            if (const auto a = importe(anterior->saldo)) {
                Importe(x + 85, y, *a);
                sumar(sumaAnt, *a);
            }
        }
    } else {
        // The working year has no postings for this row, so the comparison year supplies the code
        // and the name as well as the amount. Title rows end here too, having no group in either
        // year.
        const auto anterior = grupoAnterior();
        if (!anterior)
            return;
        if (const auto a = importe(anterior->saldo)) {
            Texto(x, y, anterior->codigo, Izquierda);
            Texto(x + 10, y, anterior->descripcion.left(30), Izquierda);
            Importe(x + 85, y, *a);
            sumar(sumaAnt, *a);
        }
    }
    y += 4;
    Comprobar_Salto_Balance();
}

void Balance::Total_Seccion(int &seccion)
{
    Alinear();
    impresora_.setFontBold(true);
    // The whole total line prints at the right column's height, so that is the one advanced. Bold
    // is set before the possible page break and survives it, because Cabecera restores it.
    PosY_Derecha += 4;
    Comprobar_Salto_Balance();
    // The section number gives the letter: 1 is A, 2 is B, up to 5 for E.
    const QString letra = QString(QChar(u'A' + seccion - 1));
    const QString rotulo = QStringLiteral("TOTAL ") + letra + QString(15, u'.');
    Texto(10, PosY_Derecha, rotulo, Izquierda);
    Importe(75, PosY_Derecha, Suma_Izquierda);
    Importe(95, PosY_Derecha, Suma_Izquierda_Ant);
    // The section's totals go into the statement's and are cleared, here and again for the right
    // side at the end, so that the next section starts from zero and none is counted twice.
    sumar(Total_Activo, Suma_Izquierda);
    sumar(Total_Activo_Ant, Suma_Izquierda_Ant);
    Suma_Izquierda = Suma_Izquierda_Ant = db::Money();
    Texto(110, PosY_Derecha, rotulo, Izquierda);
    Importe(175, PosY_Derecha, Suma_Derecha);
    Importe(195, PosY_Derecha, Suma_Derecha_Ant);
    PosY_Derecha += 8;
    ++seccion;
    impresora_.setFontBold(false);
    Comprobar_Salto_Balance();
    sumar(Total_Pasivo, Suma_Derecha);
    sumar(Total_Pasivo_Ant, Suma_Derecha_Ant);
    Suma_Derecha = Suma_Derecha_Ant = db::Money();
}

// ---------------------------------------------------------------------------

bool Escribir_Resultado(db::Connection &conexion, const QString &tabla, const db::Money &resultado, QString *error)
{
    const auto fallo = [&](const QString &texto) {
        if (error)
            *error = texto;
        return false;
    };
    // The name becomes part of SQL statements and its last four characters the entry's year, so it
    // is tested before anything else.
    if (!db::isYearTableName(tabla))
        return fallo(QStringLiteral("Nombre de ejercicio no valido: %1").arg(tabla));
    db::Transaction t(conexion);
    if (!t.isActive())
        return fallo(conexion.lastError());
    // Another station printing at the same time waits here, so the year
    // keeps one temporary line.
    const QString cerrojo = db::lockTableStatement(conexion.engine(), tabla);
    // An empty statement means there is no lock to run for this engine. The lock comes before the
    // deletion, so that deleting and inserting stay together against another station.
    if (!cerrojo.isEmpty() && !conexion.exec(cerrojo))
        return fallo(conexion.lastError());
    QString texto;
    // The previous temporary entry goes first, even when the new result is zero; printing again
    // replaces it and a zero result leaves none behind.
    if (!Diario::Borrar_Asiento(conexion, tabla, -1, &texto))
        return fallo(texto);
    if (!resultado.isZero()) {
        const db::Money cero;
        Diario::Linea linea;
        linea.Asiento = -1;
        // The entry is dated on the last day of the journal's own year: T_2024 gives 31 December
        // 2024.
        linea.Fecha = QDate(tabla.right(4).toInt(), 12, 31);
        linea.Cuenta = QStringLiteral("129000000");
        linea.Descripcion = QStringLiteral("ASIENTO TEMPORAL PARA BORRAR");
        // A profit goes to the credit side and a loss, made positive, to the debit side: 750 gives
        // Debe 0 and Haber 750, while -200 gives Debe 200 and Haber 0. Saldos then reads back the
        // same sign, credit minus debit.
        linea.Debe = resultado > cero ? cero : -resultado;
        linea.Haber = resultado > cero ? resultado : cero;
        if (!Diario::Insertar(conexion, tabla, linea, &texto))
            return fallo(texto);
    }
    // Success is reported only once the commit has gone through; the earlier failures all return
    // without reaching it.
    if (!t.commit())
        return fallo(conexion.lastError());
    return true;
}

}  // namespace CuentasAnuales
