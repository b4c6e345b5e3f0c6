#pragma once
// "Impresion Etiquetas Envios": the shipping label of a parcel, fifteen
// fields kept between uses in "etiquetas.dat" and printed at the places
// "Posiciones.txt" gives, over the label form when asked.

#include "masterfiles/frmbuscarcliente.h"

#include <QImage>
#include <QList>
#include <QWidget>

class FrmPadre;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

class FrmEtiquetas : public QWidget, public ReceptorParte {
    Q_OBJECT
public:
    explicit FrmEtiquetas(FrmPadre &padre);

    // Made and shown, or the open one brought forward.
    static FrmEtiquetas *Mostrar(FrmPadre &padre);

    QList<QLineEdit *> TxtDatos;
    QCheckBox *Check1 = nullptr;
    // The label form printed under the fields.
    QLabel *Picture1 = nullptr;
    QToolButton *CmdBuscarCliente = nullptr;
    QToolButton *CmdPrincipal = nullptr;
    QToolButton *CmdCancelar = nullptr;

    // Fills the fields from "etiquetas.dat" and puts today's date in field 13.
    void Form_Load();
    void CmdBuscarCliente_Click();
    // Prints the label.
    void CmdPrincipal_Click();
    // Saves the fields to "etiquetas.dat" and closes; when the file cannot
    // be written the window stays open with the fields.
    void CmdCancelar_Click();

    void Destinatario_Etiquetas(const Destinatario &destinatario) override;

private:
    FrmPadre &padre_;
    QImage formulario_;
};
