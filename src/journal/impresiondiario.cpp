/*
 * Lays out the journal, the trial balances and the ledger row by row on a print surface, keeping
 * only the current height and running sums between calls. Each constructor sets the font and
 * prints the first header; each row is then drawn at the current height, which moves down and may
 * start a new page. The journal and the trial balances share Arrastre, which prints carried sums
 * around a page break, while the ledger breaks pages without them. Rows must come in print order,
 * and the closing total comes last.
 */
#include "journal/impresiondiario.h"

#include "journal/diario.h"
#include "shell/configuracion.h"

namespace ImpresionDiario {

namespace {

// The numeric values are what Imprimir_Texto receives, so they can't be renumbered here alone.
enum Alineacion { Derecha = 0, Centro = 1, Izquierda = 2 };

void texto(print::Surface &p, double x, double y, const QString &t, Alineacion a)
{
    Configuracion::Imprimir_Texto(p, x, y, t, a, 3);
}

QString importe(const db::Money &m) { return m.format(Diario::FormatoImporte); }

// Called once per printout: the headers set size and style again but not the font name, which
// stays as set here.
void empezar(print::Surface &p)
{
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(8);
    p.setFontBold(false);
    p.setFontItalic(false);
}

}  // namespace

void Imprimir_Cabecera(print::Surface &p, const Cabecera &c, Columnas columnas, int pagina)
{
    p.setFontBold(false);
    p.setFontItalic(false);
    p.setFontSize(16);
    texto(p, 100, 15, c.titulo, Centro);
    p.setFontSize(9);
    p.setFontItalic(true);
    texto(p, 20, 28, c.empresa, Izquierda);
    p.setFontItalic(false);
    texto(p, 100, 23, QStringLiteral("Entre ") + c.fechaIni + QStringLiteral(" y ") + c.fechaFin, Centro);
    texto(p, 160, 27, QStringLiteral("PAGINA........ %1").arg(pagina), Izquierda);
    p.setFontSize(8);
    p.setFontBold(true);
    // Mayor matches neither branch and gets no heads here, because PaginasMayor::cuenta prints
    // them inside each account's block.
    if (columnas == Columnas::SumasSaldos) {
        texto(p, 20, 40, QStringLiteral("CUENTA"), Izquierda);
        texto(p, 40, 40, QStringLiteral("DESCRIPCION"), Izquierda);
        texto(p, 120, 40, QStringLiteral("DEBE"), Derecha);
        texto(p, 140, 40, QStringLiteral("HABER"), Derecha);
        texto(p, 160, 40, QStringLiteral("S.DEUDOR"), Derecha);
        texto(p, 180, 40, QStringLiteral("S.ACREEDOR"), Derecha);
    } else if (columnas == Columnas::Diario) {
        const struct {
            double x;
            const char *t;
        } Heads[] = {{8, "DOC"},    {22, "FECHA"},   {38, "CONCEPTO"},    {89, "DEBE"},
                     {109, "CUENTA"}, {129, "DESCRIPCION"}, {180, "HABER"}};
        for (const auto &h : Heads)
            texto(p, h.x, 40, QString::fromLatin1(h.t), Izquierda);
    }
    p.drawBox(10, 10, 190, 24);
    // Rows set no font size of their own, so the header must leave plain 8 point text behind, also
    // after a page break in mid-document.
    p.setFontBold(false);
    p.setFontItalic(false);
    p.setFontSize(8);
}

void Arrastre::imprimirSumas(print::Surface &p, const QString &rotulo, double y) const
{
    p.setFontItalic(true);
    texto(p, 40, y, rotulo, Izquierda);
    for (int i = 0; i < columnas.size(); ++i)
        texto(p, columnas.at(i), y, importe(sumas.at(i)), Derecha);
    p.setFontItalic(false);
}

// Takes the height of the row just printed and returns that of the next. With a step of 4 from 45,
// the 54th row stands at 257; 261 is past 260, so the page ends there and the next row goes to 55.
// The break comes at once, even if no row follows.
double Arrastre::siguiente(print::Surface &p, double y, const std::function<void()> &cabecera) const
{
    y += paso;
    if (y <= 260)
        return y;
    imprimirSumas(p, QStringLiteral("SUMA Y SIGUE"), 270);
    // The new page must exist before the header is drawn, since the callback reads the page number
    // from the surface.
    p.newPage();
    cabecera();
    imprimirSumas(p, QStringLiteral("SUMA ANTERIOR"), yAnterior);
    return 55;
}

void Arrastre::total(print::Surface &p, double y, const QStringList &textos, const std::function<void()> &cabecera) const
{
    // The height passed in is already the next free row. In the journal, a last row at 100 gives
    // 103.5, and the total stands at 110.5.
    y += 2 * paso;
    if (y > 260) {
        p.newPage();
        cabecera();
        y = 50;
    }
    p.drawLine(10, y - 3, 200, y - 3);
    p.setFontBold(true);
    texto(p, 40, y, QStringLiteral("TOTAL ........................"), Derecha);
    // textos needs a text for each column: two for the journal, four for a trial balance.
    for (int i = 0; i < columnas.size(); ++i)
        texto(p, columnas.at(i), y, textos.at(i), Derecha);
    p.setFontBold(false);
}

// The sums start at zero, one per column and in the same order. The positions 105 and 198 are the
// ones linea uses for its amounts, so the carried sums line up under them.
PaginasDiario::PaginasDiario(print::Surface &p, const Cabecera &c)
    : p_(p), c_(c), a_{{105, 198}, {db::Money(), db::Money()}, 3.5, 48}
{
    empezar(p_);
    Imprimir_Cabecera(p_, c_, Columnas::Diario, p_.page());
}

void PaginasDiario::linea(const LineaDiario &l, const std::optional<QString> &nombre)
{
    const qint64 asiento = l.asiento.toLongLong();
    // An entry that runs over a page break does not get its number and date again, because
    // anterior_ outlives the page. The extra 3.5 sets entries apart and puts the first line at
    // 48.5.
    if (asiento != anterior_) {
        y_ += 3.5;
        texto(p_, 8, y_, l.asiento, Izquierda);
        texto(p_, 22, y_, l.fecha, Izquierda);
        anterior_ = asiento;
    }
    texto(p_, 38, y_, l.descripcion.left(40), Izquierda);
    // An absent amount prints nothing and adds nothing. Both sums must be updated before
    // siguiente, which may print them at the foot of this page.
    if (l.debe) {
        texto(p_, 105, y_, importe(*l.debe), Derecha);
        a_.sumas[0] += *l.debe;
    }
    texto(p_, 109, y_, l.cuenta, Izquierda);
    if (nombre)
        texto(p_, 129, y_, nombre->left(40), Izquierda);
    if (l.haber) {
        texto(p_, 198, y_, importe(*l.haber), Derecha);
        a_.sumas[1] += *l.haber;
    }
    y_ = a_.siguiente(p_, y_, [this] { Imprimir_Cabecera(p_, c_, Columnas::Diario, p_.page()); });
}

void PaginasDiario::terminar()
{
    a_.total(p_, y_, {importe(a_.sumas[0]), importe(a_.sumas[1])},
             [this] { Imprimir_Cabecera(p_, c_, Columnas::Diario, p_.page()); });
}

PaginasBalance::PaginasBalance(print::Surface &p, const Cabecera &c)
    : p_(p), c_(c), a_{{120, 140, 160, 180}, {db::Money(), db::Money(), db::Money(), db::Money()}, 4, 45}
{
    empezar(p_);
    Imprimir_Cabecera(p_, c_, Columnas::SumasSaldos, p_.page());
}

void PaginasBalance::fila(const FilaBalance &f)
{
    texto(p_, 20, y_, f.cuenta, Izquierda);
    texto(p_, 40, y_, f.descripcion.left(40), Izquierda);
    for (int i = 0; i < 4; ++i) {
        if (f.importes[i]) {
            texto(p_, a_.columnas.at(i), y_, importe(*f.importes[i]), Derecha);
            a_.sumas[i] += *f.importes[i];
        }
    }
    y_ = a_.siguiente(p_, y_, [this] { Imprimir_Cabecera(p_, c_, Columnas::SumasSaldos, p_.page()); });
}

// The total line shows the caller's texts; the sums gathered in fila serve only the page carry.
void PaginasBalance::terminar(const QStringList &totales)
{
    a_.total(p_, y_, totales, [this] { Imprimir_Cabecera(p_, c_, Columnas::SumasSaldos, p_.page()); });
}

double Salto_Pagina_Mayor(print::Surface &p, const Cabecera &c, double y)
{
    if (y <= 265)
        return y;
    p.newPage();
    Imprimir_Cabecera(p, c, Columnas::Mayor, p.page());
    return 40;
}

PaginasMayor::PaginasMayor(print::Surface &p, const Cabecera &c) : p_(p), c_(c)
{
    empezar(p_);
    Imprimir_Cabecera(p_, c_, Columnas::Mayor, 1);
}

double PaginasMayor::salto(double y) { return Salto_Pagina_Mayor(p_, c_, y); }

// Clears the account's sums, so totalCuenta must have printed the previous ones. From the starting
// height of 40, the account line falls at 50, the heads at 55 and the first movement at 60.
void PaginasMayor::cuenta(const QString &cuenta, const QString &descripcion)
{
    debe_ = haber_ = saldo_ = db::Money();
    y_ = salto(y_ + 10);
    p_.drawLine(20, y_ - 1, 190, y_ - 1);
    texto(p_, 20, y_, QStringLiteral("CUENTA: ") + cuenta, Izquierda);
    texto(p_, 60, y_, QStringLiteral("DESCRIPCION: ") + descripcion, Izquierda);
    p_.drawLine(20, y_ + 4, 190, y_ + 4);
    // Each advance is checked separately, so a block can split: an account line at 262 sends its
    // heads to 40 on the next page.
    y_ = salto(y_ + 5);
    texto(p_, 20, y_, QStringLiteral("ASIENTO"), Izquierda);
    texto(p_, 40, y_, QStringLiteral("FECHA"), Izquierda);
    texto(p_, 60, y_, QStringLiteral("CONCEPTO"), Izquierda);
    texto(p_, 140, y_, QStringLiteral("DEBE"), Derecha);
    texto(p_, 160, y_, QStringLiteral("HABER"), Derecha);
    texto(p_, 180, y_, QStringLiteral("SALDO"), Derecha);
    y_ = salto(y_ + 5);
}

void PaginasMayor::movimiento(const Movimiento &m)
{
    debe_ += m.debe;
    haber_ += m.haber;
    // Credit minus debit: a debit of 100 gives -100, and a credit of 150 after it gives 50.
    saldo_ += (m.haber - m.debe).value();
    texto(p_, 20, y_, m.asiento, Izquierda);
    texto(p_, 40, y_, m.fecha, Izquierda);
    texto(p_, 60, y_, m.concepto.left(40), Izquierda);
    if (!m.debe.isZero())
        texto(p_, 140, y_, importe(m.debe), Derecha);
    if (!m.haber.isZero())
        texto(p_, 160, y_, importe(m.haber), Derecha);
    texto(p_, 180, y_, importe(saldo_), Derecha);
    y_ = salto(y_ + 4);
}

void PaginasMayor::totalCuenta()
{
    y_ = salto(y_ + 2);
    p_.drawLine(120, y_, 180, y_);
    y_ = salto(y_ + 1);
    texto(p_, 60, y_, QStringLiteral("TOTAL ........................"), Izquierda);
    // Zero debit or credit totals stay blank, while the balance is printed even at zero. The
    // height stays on this line, and the next cuenta adds its own gap of 10.
    if (!debe_.isZero())
        texto(p_, 140, y_, importe(debe_), Derecha);
    if (!haber_.isZero())
        texto(p_, 160, y_, importe(haber_), Derecha);
    texto(p_, 180, y_, importe(saldo_), Derecha);
}

}  // namespace ImpresionDiario
