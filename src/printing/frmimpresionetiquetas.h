#pragma once
// "Impresion de Etiquetas": a queue of article price labels, kept in the
// firm's data base until the user empties it, printed over sheets of
// adhesive labels from a chosen position on.

#include "masterfiles/receptores.h"
#include "platform/ui/listwindow.h"
#include "printing/etiquetas.h"

#include <QList>

class FrmPadre;
class QLineEdit;
class QPushButton;
class QTableView;

class FrmImpresionEtiquetas : public ui::ListWindow, public ReceptorArticulo {
    Q_OBJECT
public:
    explicit FrmImpresionEtiquetas(FrmPadre &padre);

    // Made and shown, or the open one brought forward.
    static FrmImpresionEtiquetas *Mostrar(FrmPadre &padre);

    // 0 code, 1 description, 2 price, 3 other line, 4 labels to print,
    // 5 position to start printing at.
    QList<QLineEdit *> TxtProducto;
    QTableView *DTA_Impresion = nullptr;
    // 0 search, 1 add, 2 delete, 3 empty, 4 print, 5 close.
    QList<QPushButton *> CmdBoton;

    // The sheet's layout as read when the window opened.
    Etiquetas::Posiciones posiciones;

    void CmdBoton_Click(int Index);
    void Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo) override;

protected:
    void Form_Load() override;

private:
    void Introducir_Etiqueta();
    void Imprimir_Etiquetas();
    void Cargar_Posiciones();
    void listarCola();
    void Eliminar();
    void Limpiar();

    FrmPadre &padre_;
};
