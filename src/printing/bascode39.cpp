/*
 * Turns a text into the bars of a Code 39 barcode by looking each character up in a table of
 * element widths and sending one rectangle per bar to a Destino. The tables must be loaded with
 * Iniciar_Codigo_Barras first, or only the start and stop characters are drawn. The pen position,
 * the top edge and the place within the character are shared by the whole namespace, so two
 * drawings cannot be interleaved.
 */
#include "printing/bascode39.h"

#include "platform/print/surface.h"

#include <QStringList>

namespace basCode39 {

namespace {

constexpr float kInicioX = 1200.0f;
constexpr float kArribaY = 4100.0f;
constexpr float kAlto = 150.0f;
const QString kPatronInicioFin = QStringLiteral("121121211");

QStringList caracteres;
QStringList patrones;
float posicion = 0.0f;  // X where the next element starts
float arriba = kArribaY;  // top of the bars
int lugar = 0;          // 1..9 within the character; odd places are bars

void Dibujar_Elemento(Destino &destino, float ancho)
{
    // Even places are spaces: they draw nothing and only move the position on.
    if (lugar % 2 == 1)
        destino.fillRectTwips(posicion, arriba, ancho, kAlto, QColor(Qt::black));
    posicion += ancho;
}

void Dibujar_Patron(Destino &destino, const QString &patron, qint16 modulo)
{
    for (int i = 0; i < patron.size(); ++i) {
        lugar = i + 1;
        Dibujar_Elemento(destino, float(patron.at(i).digitValue()) * float(modulo));
    }
    // The gap after the character. At `modulo` 35 a character started at 1200 has its bars end at
    // 1620, and the next starts at 1655.
    posicion += float(modulo);
}

}  // namespace

void DestinoSuperficie::fillRectTwips(double x, double y, double width, double height, const QColor &color)
{
    // An inch is 1440 twips or 25.4 mm, so X 1200 becomes about 21.2 mm.
    constexpr double mmPorTwip = 25.4 / 1440.0;
    surface_.fillBox(x * mmPorTwip, y * mmPorTwip, width * mmPorTwip, height * mmPorTwip, color);
}

void Iniciar_Codigo_Barras()
{
    // Character and pattern are paired by their index, so both lists must keep the same order.
    // Lower-case letters are not in the table.
    caracteres = QStringLiteral("0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z,-,., ,$,/,+,%,*")
                     .split(QLatin1Char(','));
    patrones = QStringLiteral(
                   "111221211,211211112,112211112,212211111,111221112,211221111,112221111,111211212,"
                   "211211211,112211211,211112112,112112112,212112111,111122112,211122111,112122111,"
                   "111112212,211112211,112112211,111122211,211111122,112111122,212111121,111121122,"
                   "211121121,112121121,111111222,211111221,112111221,111121221,221111112,122111112,"
                   "222111111,121121112,221121111,122121111,121111212,221111211,122111211,121212111,"
                   "121211121,121112121,111212121,121121211")
                   .split(QLatin1Char(','));
}

void Dibujar_Codigo_Barras(Destino &destino, const QString &texto, qint16 modulo)
{
    Dibujar_Codigo_Barras(destino, texto, modulo, kInicioX, kArribaY);
}

void Dibujar_Codigo_Barras(Destino &destino, const QString &texto, qint16 modulo, double x, double y)
{
    posicion = float(x);
    arriba = float(y);
    Dibujar_Patron(destino, kPatronInicioFin, modulo);
    for (const QChar c : texto) {
        const qsizetype i = caracteres.indexOf(QString(c));
        if (i >= 0 && i < patrones.size())
            Dibujar_Patron(destino, patrones.at(i), modulo);
    }
    Dibujar_Patron(destino, kPatronInicioFin, modulo);
}

double Ancho_Codigo_Barras(const QString &texto, qint16 modulo)
{
    // Each character, start and stop included, is 12 modules of bars and
    // spaces and one module of gap; the last gap is not part of the bars.
    int dibujados = 2;
    for (const QChar c : texto) {
        const qsizetype i = caracteres.indexOf(QString(c));
        if (i >= 0 && i < patrones.size())
            ++dibujados;
    }
    // Three known characters make 5 with start and stop: 5 * 13 - 1 = 64 modules, or 2240 twips at
    // `modulo` 35.
    return double(dibujados * 13 - 1) * modulo;
}

}  // namespace basCode39
