/*
 * Swaps one VAT rate for another in the article table with a single UPDATE, from a window with two
 * rate boxes. Mostrar finds the window among the main window's children or creates it, then shows
 * it. The accept button leads to CmdAceptar_Click, which parses both boxes, turns bad input away
 * with a message, runs the statement and reports how it went. The window holds no rates of its
 * own: the boxes are read afresh at each click and keep their text afterwards.
 */
#include "tax/frmcambiomasivoiva.h"

#include "masterfiles/articulos.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

FrmCambioMasivoIVA::FrmCambioMasivoIVA(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmCambioMasivoIVA"));
    setWindowTitle(QStringLiteral("Consulta SQL"));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto *titulo = ui::heading(QStringLiteral("CAMBIO DE IVA"), Frame1);
    auto *texto = new QLabel(
        QStringLiteral("Este proceso cambiará el IVA de los artículos que tengamos en nuestro almacén de artículos."),
        Frame1);
    texto->setWordWrap(true);

    TxtIVAActual = new QLineEdit(Frame1);
    TxtIVAActual->setObjectName(QStringLiteral("TxtIVAActual"));
    TxtIVANuevo = new QLineEdit(Frame1);
    TxtIVANuevo->setObjectName(QStringLiteral("TxtIVANuevo"));
    auto *cajas = new QGridLayout;
    const QString etiquetas[2] = {QStringLiteral("IVA Actual"), QStringLiteral("IVA Nuevo")};
    QLineEdit *lista[2] = {TxtIVAActual, TxtIVANuevo};
    // Labels and boxes are paired by index, so the two arrays must keep the same order.
    for (int i = 0; i < 2; ++i) {
        auto *etiqueta = new QLabel(etiquetas[i], Frame1);
        ui::setCaption(etiqueta, lista[i]);
        ui::installFocusColour(lista[i]);
        lista[i]->setAlignment(Qt::AlignRight);
        cajas->addWidget(etiqueta, i, 0);
        cajas->addWidget(lista[i], i, 1);
    }

    CmdAceptar = ui::pictureButton(QStringLiteral("CmdAceptar"), QStringLiteral("grabar"),
                                   QStringLiteral("Realizar Consulta"), Frame1);
    CmdCerrar = ui::pictureButton(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"),
                                  QStringLiteral("Cerrar esta ventana"), Frame1);
    connect(CmdAceptar, &QToolButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCerrar, &QToolButton::clicked, this, [this] { close(); });
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCerrar);
    botones->addStretch(1);

    auto *marco = new QVBoxLayout(Frame1);
    marco->addWidget(titulo);
    marco->addWidget(texto);
    marco->addLayout(cajas);
    marco->addLayout(botones);
    ui::centreFrame(this, Frame1);
    // Focus given to the window lands in the current rate, the first box to fill in.
    setFocusProxy(TxtIVAActual);
}

FrmCambioMasivoIVA *FrmCambioMasivoIVA::Mostrar(FrmPadre &padre)
{
    FrmCambioMasivoIVA *ventana = padre.hija<FrmCambioMasivoIVA>();
    if (!ventana)
        ventana = new FrmCambioMasivoIVA(padre);
    padre.mostrarHija(ventana, true, false);
    return ventana;
}

void FrmCambioMasivoIVA::CmdAceptar_Click()
{
    // Both results are tested for holding a number, not for being nonzero, so a current rate of 0
    // gets through that test.
    const auto actual = text::parseNumber(TxtIVAActual->text());
    const auto nuevo = text::parseNumber(TxtIVANuevo->text());
    // The new rate is one a sale line takes; the current one may be any
    // stored rate, so that a wrong one can be put right.
    if (!actual || !nuevo || !Articulos::Iva_Valido(*nuevo)) {
        ui::msgBox(QStringLiteral("Los datos introducidos son incorrectos, vuelva a introducir los datos correctamente."),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Error en datos"));
        return;
    }
    QString error;
    // The values follow the order of the question marks, new rate first. With 18 as current and 21
    // as new, rows holding 18 get 21 and the others stay. Running it the other way round is no
    // undo: articles that already had 21 before the change would go to 18 too.
    if (!Configuracion::Ejecutar_SQL(padre_.sesion, QStringLiteral("UPDATE T_ALMACEN SET IVA_ART = ? WHERE IVA_ART = ?"),
                                     {*nuevo, *actual}, &error)) {
        ui::msgBox(QStringLiteral("No se ha cambiado el IVA de los artículos.\n") + error, ui::Buttons::Ok,
                   ui::Icon::Critical, QStringLiteral("Error en datos"));
        // The boxes keep their text here, so the same change can be tried again without typing.
        return;
    }
    ui::msgBox(QStringLiteral("Proceso concluido"), ui::Buttons::Ok, ui::Icon::Information, ui::applicationTitle());
}
