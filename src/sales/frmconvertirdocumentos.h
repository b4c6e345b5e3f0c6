#pragma once
// The window that converts documents: quotations into a delivery note or an
// invoice, delivery notes into an invoice. The user collects the numbers of
// the sources in a list and converts them into one new document; the menu
// item that opens the window says which conversion through the four table
// names.

#include "sales/conversion.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class FrmPadre;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

class FrmConvertirDocumentos : public QWidget {
    Q_OBJECT
public:
    explicit FrmConvertirDocumentos(FrmPadre &padre);

    // The conversion `origen` into `destino` under the window caption
    // `caption`: the window is made and shown, or the open one re-targeted
    // (its list and looked-up header stay).
    static void Mostrar(FrmPadre &padre, Documentos::Clase origen, Documentos::Clase destino, const QString &caption);

    // Source header and line tables, destination header and line tables.
    QString T_Origen;
    QString T_OrigenArt;
    QString T_Destino;
    QString T_DestinoArt;

    QFrame *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *TxtCodigo = nullptr;
    QListWidget *LstConv = nullptr;
    // 0 close, 1 convert, 2 add the typed number to the list.
    QList<QToolButton *> CmdCliente;
    // Removes the selected entry of the list.
    QToolButton *Command1 = nullptr;

    void CmdCliente_Click(int Index);
    void Command1_Click();
    // The two labels by the source kind (the kind word of the heading lines
    // and messages comes from the same table).
    void Ajustar_Rotulos();

private:
    void Agregar();
    void Convertir();
    // The kinds the four table names give; nullptr (after telling the user)
    // when they are not a conversion of the program.
    bool tipos(const Documentos::TipoDocumento **origen, const Documentos::TipoDocumento **destino);

    FrmPadre &padre_;
    // The header found by the latest look-up; none after a conversion.
    std::optional<Conversion::Cabecera_Origen> cabecera_;
};
