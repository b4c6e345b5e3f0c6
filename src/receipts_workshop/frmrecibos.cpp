/*
 * Edits one receipt in six text boxes, either a new one or one already stored. The constructor is
 * private, so a window comes from Nuevo or Abrir, which build it, fill the boxes and show it;
 * Abrir also sets original_, which tells the save that an existing receipt is being changed.
 * Accepting turns the boxes into a receipt, stores it, refreshes the list and closes, while a
 * failure leaves the window open with what was typed. The list may disappear first, so lista_ is
 * tested before each use.
 */
#include "receipts_workshop/frmrecibos.h"

#include "platform/os/reloj.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/widgets.h"
#include "printing/impresiones.h"
#include "receipts_workshop/frmprincipalrecibos.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

namespace {

QFont arial(double puntos)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    f.setBold(true);
    return f;
}

QLabel *rotulo(const QString &texto, QWidget *padre, const QFont &fuente = arial(9))
{
    auto *l = new QLabel(texto, padre);
    l->setFont(fuente);
    return l;
}

// The most characters box `i` takes: its column's length (0: no limit, the
// number and the amount are read as numbers).
int Largo(int i)
{
    if (i == 1)
        return Recibos::LargoFecha;
    return i >= 2 && i <= 4 ? Recibos::LargoTexto : 0;
}

// Only the background changes; the box can still be typed in.
void gris(QLineEdit *caja)
{
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, QColor(192, 192, 192));
    caja->setPalette(p);
}

}  // namespace

FrmRecibos::FrmRecibos(FrmPadre &padre, FrmPrincipalRecibos &lista) : padre_(padre), lista_(&lista)
{
    setObjectName(QStringLiteral("FrmRecibos"));
    setWindowTitle(QStringLiteral("Form1"));

    auto *marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("Frame1"));
    marco->setFrameShape(QFrame::Box);
    auto *g = new QGridLayout(marco);

    // The position in TxtCampo is the field's identity: filling, length limits and saving all go
    // by it. The order of creation also gives Qt's default tab order.
    for (int i = 0; i < 6; ++i) {
        auto *caja = new QLineEdit(marco);
        caja->setObjectName(QStringLiteral("TxtCampo_%1").arg(i));
        caja->setFont(arial(9));
        TxtCampo << caja;
    }
    for (int i = 0; i < 6; ++i) {
        // A length of 0 means no limit and must be skipped, since setMaxLength(0) would let
        // nothing be typed.
        if (const int largo = Largo(i))
            TxtCampo[i]->setMaxLength(largo);
    }
    TxtCampo[0]->setAlignment(Qt::AlignRight);
    gris(TxtCampo[3]);
    gris(TxtCampo[5]);
    TxtCampo[5]->setAlignment(Qt::AlignRight);
    TxtCampo[5]->setFont(arial(15.75));
    ui::installDecimalComma(TxtCampo[5]);

    Logo = new QLabel(marco);
    Logo->setObjectName(QStringLiteral("Logo"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(18);
    tahoma.setBold(true);
    auto *titulo = rotulo(QStringLiteral("RECIBO"), marco, tahoma);
    g->addWidget(Logo, 0, 0, 2, 2);
    g->addWidget(titulo, 0, 2, 1, 2, Qt::AlignCenter);

    // Puts a label and its box on grid row `r`; `ancho` is how many columns the box spans. The
    // date takes 1, which leaves column 2 of its row free for Command1.
    const auto fila = [&](int r, const QString &texto, int caja, int ancho = 2) {
        QLabel *l = rotulo(texto, marco);
        ui::setCaption(l, TxtCampo[caja]);
        g->addWidget(l, r, 0);
        g->addWidget(TxtCampo[caja], r, 1, 1, ancho);
    };
    fila(1, QStringLiteral("RECIBO Nº"), 0, 1);
    fila(2, QStringLiteral("FECHA"), 1, 1);
    Command1 = new QToolButton(marco);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setText(QStringLiteral("..."));
    Command1->setToolTip(QStringLiteral("Fecha de hoy"));
    Command1->setAccessibleName(QStringLiteral("Fecha de hoy"));
    g->addWidget(Command1, 2, 2, Qt::AlignLeft);
    fila(3, QStringLiteral("RECIBI DE D./Dñ"), 2, 3);
    fila(4, QStringLiteral("LA CANTIDAD DE"), 3, 2);
    g->addWidget(rotulo(QStringLiteral("€UROS"), marco), 4, 3);
    fila(5, QStringLiteral("EN CONCEPTO DE"), 4, 3);
    QLabel *son = rotulo(QStringLiteral("SON"), marco, arial(14.25));
    ui::setCaption(son, TxtCampo[5]);
    g->addWidget(son, 6, 0);
    g->addWidget(TxtCampo[5], 6, 1);
    g->addWidget(rotulo(QStringLiteral("€UROS"), marco, arial(14.25)), 6, 2);
    g->addWidget(rotulo(QStringLiteral("Fdo. ______________________"), marco), 7, 2, 1, 2, Qt::AlignRight);
    g->setColumnMinimumWidth(1, 220);
    g->setColumnMinimumWidth(2, 160);

    CmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    g->addLayout(botones, 8, 0, 1, 4);

    ui::centreFrame(this, marco);

    // Set up last because it is handed the two buttons and the full list of boxes, which must
    // exist by then.
    auto *patron = new ui::EditPattern(this);
    patron->setButtons({CmdAceptar, CmdCancelar}, 0, 1);
    patron->setEnterChain(TxtCampo);
    patron->setEditing();

    connect(Command1, &QToolButton::clicked, this, &FrmRecibos::Command1_Click);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmRecibos::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmRecibos::CmdCancelar_Click);
    // Called directly, so the logo is in place before Nuevo or Abrir shows the window.
    Form_Load();
}

void FrmRecibos::Form_Load()
{
    Num_TxtCampo = 5;
    const QString logo = padre_.sesion.Logo;
    if (!logo.isEmpty()) {
        try {
            const QImage imagen = Impresiones::Imagen_Programa(padre_.sesion, logo);
            // The image is fitted inside 160 by 80 without distortion: one of 400 by 100 becomes
            // 160 by 40.
            Logo->setPixmap(QPixmap::fromImage(imagen.scaled(160, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        } catch (const std::runtime_error &) {
            // A logo that cannot be loaded is left out.
        }
    }
}

// original_ stays empty, which makes the save treat the receipt as new. The focus is set last,
// once the window is shown, and goes to the payer because number and date are already filled in.
FrmRecibos *FrmRecibos::Nuevo(FrmPadre &padre, FrmPrincipalRecibos &lista, qint32 numero)
{
    auto *editor = new FrmRecibos(padre, lista);
    padre.mostrarHija(editor, true, false);
    editor->TxtCampo[0]->setText(QString::number(numero));
    editor->TxtCampo[1]->setText(text::formatDate(os::hoy()));
    editor->TxtCampo[2]->setFocus();
    return editor;
}

FrmRecibos *FrmRecibos::Abrir(FrmPadre &padre, FrmPrincipalRecibos &lista, const Recibos::Recibo &recibo)
{
    auto *editor = new FrmRecibos(padre, lista);
    // The stored number is kept apart from box 0, so the save still knows which receipt to change
    // if the user types another number.
    editor->original_ = recibo.COD_REC;
    editor->TxtCampo[0]->setText(QString::number(recibo.COD_REC));
    editor->TxtCampo[1]->setText(recibo.FECHA_REC.isNull() ? QString() : text::formatDate(recibo.FECHA_REC.toDate()));
    // A text stored longer than its box (written by another path) is shown
    // whole; the save then names it.
    for (int i = 2; i <= 4; ++i) {
        const QVariant &valor = i == 2 ? recibo.CLIENTE_REC : i == 3 ? recibo.CANTTXT_REC : recibo.CONCEP_REC;
        ui::setStoredText(editor->TxtCampo[i], valor.toString(), Largo(i));
    }
    // A null amount leaves the box empty, which keeps it distinct from a stored zero.
    editor->TxtCampo[5]->setText(recibo.CANTNUM_REC.isNull()
                                     ? QString()
                                     : text::formatNumber(recibo.CANTNUM_REC.toDouble(), QStringLiteral("#,###,##0.00")));
    padre.mostrarHija(editor, true, false);
    editor->TxtCampo[1]->setFocus();
    return editor;
}

void FrmRecibos::Command1_Click() { TxtCampo[1]->setText(text::formatDate(os::hoy())); }

void FrmRecibos::CmdAceptar_Click()
{
    // The texts go in box order, 0 to 5. If they do not make a valid receipt, `l.recibo` is empty
    // and `l.error` says why, and no connection is opened.
    const Recibos::Lectura l = Recibos::Leer_Cajas({TxtCampo[0]->text(), TxtCampo[1]->text(), TxtCampo[2]->text(),
                                                    TxtCampo[3]->text(), TxtCampo[4]->text(), TxtCampo[5]->text()});
    if (!l.recibo) {
        ui::msgBox(l.error, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Error en entrada de datos"));
        return;
    }
    // The connection belongs to this one save and ends with the function; the list has its own.
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    QString error;
    switch (Recibos::Guardar(conexion, *l.recibo, original_, &error)) {
    case Recibos::Resultado::Guardado:
        break;
    case Recibos::Resultado::NumeroRepetido:
        ui::msgBox(QStringLiteral("Ya existe un recibo con el numero %1").arg(l.recibo->COD_REC), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("Error en entrada de datos"));
        // The window stays open with the focus on the number, so that another can be tried without
        // typing the rest again.
        TxtCampo[0]->setFocus();
        return;
    case Recibos::Resultado::NoExiste:
        // Reads original_ without testing it, so NoExiste must only be answered when a stored
        // receipt was being changed.
        ui::msgBox(QStringLiteral("El recibo %1 ya no existe: lo han borrado desde otro puesto").arg(*original_),
                   ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Se ha producido un error:"));
        return;
    case Recibos::Resultado::Error:
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Se ha producido un error:"));
        return;
    }
    // The list may have been closed in the meantime; the receipt is saved all the same. Recargar
    // shows the change at once, and the timer then brings back the full list and the kept
    // position.
    if (FrmPrincipalRecibos *lista = lista_.data()) {
        lista->Recargar();
        lista->TimerRefresh->start();
    }
    close();
}

void FrmRecibos::CmdCancelar_Click() { close(); }

// Accept, Cancel and the window's own close button all end here, so this is the one place that
// enables the list again after Modificar disabled it. Leaving it out would lock the list.
void FrmRecibos::closeEvent(QCloseEvent *event)
{
    if (FrmPrincipalRecibos *lista = lista_.data())
        lista->setEnabled(true);
    QWidget::closeEvent(event);
}
