#pragma once
// What the receipts list and the workshop entries list share: a row of
// picture buttons `CmdPrincipal` over the grid, placed by the window's size,
// and the way their buttons report, re-read a record for its editor and
// delete one.

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <span>

class QLineEdit;
class QTableView;
class QTimer;
class QToolButton;
class QWidget;

namespace VentanaLista {

struct Boton {
    const char *icono;
    const char *ayuda;  // UTF-8
};

// The buttons CmdPrincipal_<i> of `botones`, each calling `pulsado(i)`, the
// Tab key going through them in the order `orden` (left to right).
QList<QToolButton *> Crear_Botones(QWidget *ventana, std::span<const Boton> botones, std::span<const int> orden,
                                   const std::function<void(int)> &pulsado);

// The buttons in a row at the top, left to right in the order `orden`, and
// the grid below them, its width the window's less 800 twips and its height
// the window's less 2200 twips. Gives the x (pixels) right of the row.
int Colocar(QWidget *ventana, const QList<QToolButton *> &botones, std::span<const int> orden, QTableView *grid);

// The hidden box TxtCodigo that holds the current row's number.
QLineEdit *Caja_Codigo(QWidget *ventana);
// The number the box holds; nullopt when it holds none (no current row).
std::optional<qint32> Numero(const QLineEdit *caja);
// The refresh timer TimerRefresh, every `ms` milliseconds, off.
QTimer *Temporizador(QWidget *ventana, int ms);

// Shows `error` under the lists' error title, critical icon, OK button.
void Avisar_Error(const QString &error);

// "Modificar": the record `numero` read afresh with `leer(numero, &error)`
// for its editor. When the read gives none, its error is shown, or, when it
// had none (the record was deleted meanwhile at another station),
// `noExiste` with the number in place of %1.
template <class Leer>
auto Leer_Para_Modificar(qint32 numero, Leer &&leer, const QString &noExiste)
{
    QString error;
    auto registro = leer(numero, &error);
    if (!registro)
        Avisar_Error(error.isEmpty() ? noExiste.arg(numero) : error);
    return registro;
}

// "Eliminar": without a record (`numero` empty) says there is nothing to
// delete; otherwise asks, and on Yes deletes it with `borrar(numero,
// &error)`, showing the error when that fails. True when it was deleted.
bool Eliminar(std::optional<qint32> numero, const std::function<bool(qint32, QString *)> &borrar);

}  // namespace VentanaLista
