#include "journal/impresiondiario.h"

#include "journal/diario.h"
#include "shell/configuracion.h"

namespace ImpresionDiario {

namespace {

enum Alineacion { Derecha = 0, Centro = 1, Izquierda = 2 };

void texto(print::Surface &p, double x, double y, const QString &t, Alineacion a)
{
    Configuracion::Imprimir_Texto(p, x, y, t, a, 3);
}

QString importe(const db::Money &m) { return m.format(Diario::FormatoImporte); }

// Sums carried from page to page by the journal and the trial balances.
struct Arrastre {
    QList<double> columnas;  // x of each sum, printed at the right
    QList<db::Money> sumas;
    double paso;
    double yAnterior;  // where "SUMA ANTERIOR" goes on the next page

    void imprimirSumas(print::Surface &p, const QString &rotulo, double y) const
    {
        p.setFontItalic(true);
        texto(p, 40, y, rotulo, Izquierda);
        for (int i = 0; i < columnas.size(); ++i)
            texto(p, columnas.at(i), y, importe(sumas.at(i)), Derecha);
        p.setFontItalic(false);
    }
    // After a row: below 260 mm the page ends with the sums so far and the
    // next one starts with them.
    double siguiente(print::Surface &p, double y, const std::function<void()> &cabecera) const
    {
        y += paso;
        if (y <= 260)
            return y;
        imprimirSumas(p, QStringLiteral("SUMA Y SIGUE"), 270);
        p.newPage();
        cabecera();
        imprimirSumas(p, QStringLiteral("SUMA ANTERIOR"), yAnterior);
        return 55;
    }
    // The total line two steps below the last row, on a new page when it
    // does not fit.
    void total(print::Surface &p, double y, const QStringList &textos, const std::function<void()> &cabecera) const
    {
        y += 2 * paso;
        if (y > 260) {
            p.newPage();
            cabecera();
            y = 50;
        }
        p.drawLine(10, y - 3, 200, y - 3);
        p.setFontBold(true);
        texto(p, 40, y, QStringLiteral("TOTAL ........................"), Derecha);
        for (int i = 0; i < columnas.size(); ++i)
            texto(p, columnas.at(i), y, textos.at(i), Derecha);
        p.setFontBold(false);
    }
};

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
    p.setFontBold(false);
    p.setFontItalic(false);
    p.setFontSize(8);
}

void Libro_Diario(print::Surface &p, const Cabecera &c, const QList<LineaDiario> &lineas,
                  const std::function<std::optional<QString>(const QString &)> &nombreCuenta,
                  const std::function<void(const QString &)> &faltaCuenta)
{
    empezar(p);
    const auto cabecera = [&] { Imprimir_Cabecera(p, c, Columnas::Diario, p.page()); };
    Arrastre a{{105, 198}, {db::Money(), db::Money()}, 3.5, 48};
    cabecera();
    double y = 45;
    qint64 anterior = -1;  // the previous line's entry number
    for (const LineaDiario &l : lineas) {
        const qint64 asiento = l.asiento.toLongLong();
        if (asiento != anterior) {
            y += 3.5;
            texto(p, 8, y, l.asiento, Izquierda);
            texto(p, 22, y, l.fecha, Izquierda);
            anterior = asiento;
        }
        texto(p, 38, y, l.descripcion.left(40), Izquierda);
        if (l.debe) {
            texto(p, 105, y, importe(*l.debe), Derecha);
            a.sumas[0] += *l.debe;
        }
        texto(p, 109, y, l.cuenta, Izquierda);
        const auto nombre = nombreCuenta(l.cuenta);
        if (nombre)
            texto(p, 129, y, nombre->left(40), Izquierda);
        else
            faltaCuenta(l.cuenta);
        if (l.haber) {
            texto(p, 198, y, importe(*l.haber), Derecha);
            a.sumas[1] += *l.haber;
        }
        y = a.siguiente(p, y, cabecera);
    }
    a.total(p, y, {importe(a.sumas[0]), importe(a.sumas[1])}, cabecera);
}

void Balance(print::Surface &p, const Cabecera &c, const QList<FilaBalance> &filas, const QStringList &totales)
{
    empezar(p);
    const auto cabecera = [&] { Imprimir_Cabecera(p, c, Columnas::SumasSaldos, p.page()); };
    Arrastre a{{120, 140, 160, 180}, {db::Money(), db::Money(), db::Money(), db::Money()}, 4, 45};
    cabecera();
    double y = 45;
    for (const FilaBalance &f : filas) {
        texto(p, 20, y, f.cuenta, Izquierda);
        texto(p, 40, y, f.descripcion.left(40), Izquierda);
        for (int i = 0; i < 4; ++i) {
            if (f.importes[i]) {
                texto(p, a.columnas.at(i), y, importe(*f.importes[i]), Derecha);
                a.sumas[i] += *f.importes[i];
            }
        }
        y = a.siguiente(p, y, cabecera);
    }
    a.total(p, y, totales, cabecera);
}

double Salto_Pagina_Mayor(print::Surface &p, const Cabecera &c, double y)
{
    if (y <= 265)
        return y;
    p.newPage();
    Imprimir_Cabecera(p, c, Columnas::Mayor, p.page());
    return 40;
}

void Libro_Mayor(print::Surface &p, const Cabecera &c, const QList<CuentaMayor> &cuentas)
{
    empezar(p);
    Imprimir_Cabecera(p, c, Columnas::Mayor, 1);
    const auto salto = [&](double y) { return Salto_Pagina_Mayor(p, c, y); };
    double y = 40;
    for (const CuentaMayor &cuenta : cuentas) {
        db::Money debe, haber, saldo;
        y = salto(y + 10);
        p.drawLine(20, y - 1, 190, y - 1);
        texto(p, 20, y, QStringLiteral("CUENTA: ") + cuenta.cuenta, Izquierda);
        texto(p, 60, y, QStringLiteral("DESCRIPCION: ") + cuenta.descripcion, Izquierda);
        p.drawLine(20, y + 4, 190, y + 4);
        y = salto(y + 5);
        texto(p, 20, y, QStringLiteral("ASIENTO"), Izquierda);
        texto(p, 40, y, QStringLiteral("FECHA"), Izquierda);
        texto(p, 60, y, QStringLiteral("CONCEPTO"), Izquierda);
        texto(p, 140, y, QStringLiteral("DEBE"), Derecha);
        texto(p, 160, y, QStringLiteral("HABER"), Derecha);
        texto(p, 180, y, QStringLiteral("SALDO"), Derecha);
        y = salto(y + 5);
        for (const Movimiento &m : cuenta.movimientos) {
            debe += m.debe;
            haber += m.haber;
            saldo += (m.haber - m.debe).value();
            texto(p, 20, y, m.asiento, Izquierda);
            texto(p, 40, y, m.fecha, Izquierda);
            texto(p, 60, y, m.concepto.left(40), Izquierda);
            if (!m.debe.isZero())
                texto(p, 140, y, importe(m.debe), Derecha);
            if (!m.haber.isZero())
                texto(p, 160, y, importe(m.haber), Derecha);
            texto(p, 180, y, importe(saldo), Derecha);
            y = salto(y + 4);
        }
        y = salto(y + 2);
        p.drawLine(120, y, 180, y);
        y = salto(y + 1);
        texto(p, 60, y, QStringLiteral("TOTAL ........................"), Izquierda);
        if (!debe.isZero())
            texto(p, 140, y, importe(debe), Derecha);
        if (!haber.isZero())
            texto(p, 160, y, importe(haber), Derecha);
        texto(p, 180, y, importe(saldo), Derecha);
    }
}

}  // namespace ImpresionDiario
