/*
 * Draws the firm's heading on A4 pages and ticket rolls, fits and splits texts for other
 * printouts, picks the printer and kicks the cash drawer. These are free functions that read their
 * settings from the Sesion they are given; what outlasts a call is the current printer set by
 * Elegir_Impresora. Both ticket headers share one routine and differ only in the centre line. The
 * headers leave their own font on the surface, so a caller sets the font it needs after them, not
 * before.
 */
#include "printing/impresiones.h"

#include "platform/print/printers.h"
#include "platform/print/surface.h"
#include "platform/ui/dialogs.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"

#include <QComboBox>
#include <QDir>
#include <QImageReader>

#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace Impresiones {

namespace {

// The device behind a port name: DOS port names map to their Linux devices,
// anything else is a path used as it stands.
QByteArray rutaPuerto(const QString &puerto)
{
    // Anchored and case-sensitive, with a number that cannot start with 0: "LPT1" gives /dev/lp0
    // and "COM3" gives /dev/ttyS2, while "LPT0" or "lpt1" do not match and are used as paths.
    static const QRegularExpression dos(QStringLiteral("^(LPT|COM)([1-9][0-9]*)$"));
    const QRegularExpressionMatch m = dos.match(puerto);
    if (m.hasMatch()) {
        const int n = m.captured(2).toInt() - 1;
        const QString base = m.captured(1) == QLatin1String("LPT") ? QStringLiteral("/dev/lp") : QStringLiteral("/dev/ttyS");
        return (base + QString::number(n)).toLocal8Bit();
    }
    return puerto.toLocal8Bit();
}

// How much smaller, in points, each try of a text that does not fit is drawn.
constexpr double PasoAjuste = 0.5;

// Holds a pointer to a member, not a text, so the static table built once serves whichever Sesion
// is passed later.
struct LineaCabecera {
    const QString Sesion::*campo;
    double y;
};

void Cabecera_Ticket_En(const Sesion &sesion, print::Surface &impresora, double centro)
{
    // The logo stands in for the whole text block. An image that cannot be loaded throws before
    // anything is drawn, so the header is never left half printed.
    if (!sesion.LOGOTICKETS.isEmpty()) {
        impresora.drawPicture(Imagen_Programa(sesion, sesion.LOGOTICKETS), 3, 0, sesion.ANCHOLOGOTICKETS,
                              sesion.ALTOLOGOTICKETS);
        return;
    }
    // In int, so the largest configured size still grows by two.
    const int base = sesion.TAMANOFUENTETICKETS;
    impresora.setFontName(sesion.FUENTETICKETS);
    impresora.setFontSize(base + 2);
    impresora.setFontBold(true);
    // A line wider than the roll is drawn smaller, so none is cut.
    const double ancho = impresora.pageWidth();
    Imprimir_Texto_Ajustado(impresora, centro, 5, sesion.Empresa, 1, 0, ancho);
    impresora.setFontBold(false);
    impresora.setFontSize(base + 1);
    static const LineaCabecera lineas[] = {
        {&Sesion::Actividad, 10}, {&Sesion::CIF, 15}, {&Sesion::Direccion, 19}, {&Sesion::Poblacion, 23}, {&Sesion::Telefono, 27},
    };
    for (const LineaCabecera &l : lineas)
        Imprimir_Texto_Ajustado(impresora, centro, l.y, sesion.*l.campo, 1, 0, ancho);
}

}  // namespace

// Works out both ends of the text from its measured width. Centred on 33 between 0 and 80, a text
// 70 mm wide would start at -2, so it shrinks until it is at most 66 mm wide.
void Imprimir_Texto_Ajustado(print::Surface &impresora, double x, double y, const QString &texto, int horizontal,
                             double izquierda, double derecha)
{
    const double tamano = impresora.font().size;
    const auto cabe = [&] {
        const double ancho = impresora.textWidth(texto);
        const double inicio = horizontal == 0 ? x - ancho : horizontal == 1 ? x - ancho / 2 : x;
        return inicio >= izquierda && inicio + ancho <= derecha;
    };
    // The width is measured again after each step because it depends on the font. The lower bound
    // ends the loop for a text that fits at no size; that text is still printed, at the smallest
    // size reached.
    while (!cabe() && impresora.font().size > PasoAjuste)
        impresora.setFontSize(impresora.font().size - PasoAjuste);
    Configuracion::Imprimir_Texto(impresora, x, y, texto, horizontal, 3);
    // Restoring the size lets a caller print several lines in a row, each starting from the full
    // size and not from the one its predecessor shrank to.
    impresora.setFontSize(tamano);
}

QStringList Partir_Texto(const QString &texto, int largo)
{
    QStringList piezas;
    // A length of zero or less could take nothing off the text in the loop below, so the text
    // comes back whole, or as no piece when empty.
    if (largo <= 0)
        return texto.isEmpty() ? piezas : QStringList{texto};
    QString resto = texto;
    while (!resto.isEmpty()) {
        qsizetype corte = largo;
        QString pieza = resto.left(largo);
        // With largo 10, "Camisa azul marino" first gives "Camisa azu", which is cut back to
        // "Camisa "; then "azul marin" becomes "azul ", and "marino" is shorter than the limit and
        // ends the list.
        if (pieza.size() == largo && pieza.back() != QLatin1Char(' ')) {
            const qsizetype blanco = pieza.lastIndexOf(QLatin1Char(' '));
            if (blanco >= 0) {
                corte = blanco + 1;
                pieza.truncate(corte);
            }
        }
        if (resto.size() < corte)
            corte = resto.size();
        resto.remove(0, corte);
        piezas << pieza;
    }
    return piezas;
}

bool Elegir_Impresora(const QString &impresora, const QString &aviso)
{
    // The name is checked before the switch, so on false the current printer is still the earlier
    // one.
    if (!print::installedPrinters().contains(impresora, Qt::CaseSensitive)) {
        ui::msgBox(aviso, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Impresiones"));
        return false;
    }
    print::setCurrentPrinter(impresora);
    return true;
}

void Llenar_Impresoras(QComboBox *lista, const QString &preferida)
{
    lista->clear();
    lista->addItems(print::installedPrinters());
    if (lista->count() > 0)
        lista->setCurrentIndex(0);
    // A name that is not found gives -1 and leaves the first printer selected.
    const int i = lista->findText(preferida, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        lista->setCurrentIndex(i);
}

QImage Imagen_Programa(const Sesion &sesion, const QString &fichero)
{
    const QString ruta = QDir(sesion.Ruta_Programa).filePath(fichero);
    QImageReader lector(ruta);
    QImage imagen = lector.read();
    if (imagen.isNull())
        throw std::runtime_error(QStringLiteral("No se puede cargar la imagen %1: %2").arg(ruta, lector.errorString()).toStdString());
    return imagen;
}

void Cabecera_Empresa_A4(const Sesion &sesion, print::Surface &impresora)
{
    struct Linea {
        const QString Sesion::*campo;
        double y;
        double puntos;
        bool negrita;
    };
    static const Linea lineas[] = {
        {&Sesion::Empresa, 12, 16, true},   {&Sesion::Actividad, 20, 12, false}, {&Sesion::CIF, 25, 10, false},
        {&Sesion::Direccion, 30, 12, false}, {&Sesion::Poblacion, 35, 12, false}, {&Sesion::Telefono, 40, 12, false},
    };
    // Sets the face for the whole block; the loop then changes only size and weight, and the last
    // row decides the font left behind.
    impresora.setFont({QStringLiteral("Verdana"), 16, true, false});
    for (const Linea &l : lineas) {
        impresora.setFontSize(l.puntos);
        impresora.setFontBold(l.negrita);
        Configuracion::Imprimir_Texto(impresora, 60, l.y, sesion.*l.campo, 1, 3);
    }
}

void Cabecera_Ticket(const Sesion &sesion, print::Surface &impresora) { Cabecera_Ticket_En(sesion, impresora, 33); }

void Cabecera_Ticket_Mini(const Sesion &sesion, print::Surface &impresora) { Cabecera_Ticket_En(sesion, impresora, 25); }

void Abrir_Cajon(const Sesion &sesion, bool &flag)
{
    (void)flag;
    if (sesion.APERTURA_CAJON.isEmpty())
        return;
    // O_NONBLOCK keeps the program from hanging on a port whose device is not ready, and O_NOCTTY
    // keeps a serial port from becoming the controlling terminal.
    const int fd = ::open(rutaPuerto(sesion.APERTURA_CAJON).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    static const QStringList modelos = {
        QStringLiteral("EPSON"),          QStringLiteral("BIXOLON SRP350"), QStringLiteral("BIXOLON SRP275"),
        QStringLiteral("EPSON TM-T70"), QStringLiteral("EPSON GENERICO"),
    };
    if (modelos.contains(sesion.SECUENCIA_APERTURA_CAJON, Qt::CaseSensitive)) {
        // An array and not a string, because one of the bytes is zero: sizeof gives the exact five
        // bytes, with no terminator added.
        static const char secuencia[] = {'\x1B', '\x70', '\x00', '\x0D', '\x0A'};
        const ssize_t escrito = ::write(fd, secuencia, sizeof secuencia);
        (void)escrito;
    }
    ::close(fd);
}

}  // namespace Impresiones
