#pragma once
// The article file window "Almacen de Productos": a list of the articles of
// T_ALMACEN, the entry boxes of the current article and a column of picture
// buttons that add, modify, save, search, delete and cancel. While the user
// types, margin 1 and sale price 1 follow each other by the rules of
// masterfiles/articulos.h; the family comes from the families window and the
// picture from the file-open dialog, with a preview.

#include "masterfiles/receptores.h"
#include "platform/ui/listwindow.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class FrmPadre;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace ui {
class EditPattern;
}

class FrmAlmacen : public ui::ListWindow, public ReceptorFamilia {
    Q_OBJECT
public:
    explicit FrmAlmacen(FrmPadre &padre);

    // Add, modify, save, search, delete, cancel, close.
    void CmdAlm_Click(int Index);
    void CmdBuscarFamilia_Click();
    void CmdBuscarImagen_Click();
    // The spreadsheet exchange: export to EXPORTADO.xlsx, import from IMPORTAR.xlsx.
    void Command2_Click();
    void Command1_Click();

    // The families window opened as a picker hands the chosen name back here.
    void Recibir_Familia(const QString &nombre) override;

    // Opens the families window as a picker for this window (set by whoever
    // creates both windows).
    std::function<void()> abrirFamilias;

    QTableView *DTA_Almacen = nullptr;
    // Box i holds column i of the article for 0 to 10 (3, 6 and 8 are held
    // but not shown); 11 is the picture file and 12 the VAT rate.
    QList<QLineEdit *> TxtAlm;
    QList<QToolButton *> CmdAlm;
    QToolButton *CmdBuscarFamilia = nullptr;
    QToolButton *Command1 = nullptr;
    QToolButton *Command2 = nullptr;
    QToolButton *CmdBuscarImagen = nullptr;
    // The preview of the picture named in box 11.
    QLabel *ImgArt = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load() override;
    void TxtAlm_Change(int Index);
    void TxtAlm_KeyUp(int Index);
    void TxtAlm_KeyDown(int Index);

    void Listar_Articulos();
    void Buscar_Articulos();
    void Agregar();
    void Modificar();
    void Grabar();
    void Borrar();
    void Cancelar();
    // The values to write from the boxes, in column order from COD_ART to
    // STKM_ART, then IMG_ART and IVA_ART; nullopt (with the user told) when a
    // number box does not hold what its column takes.
    std::optional<QVariantList> Volcar_Campos_Articulo();

    // The boxes show the stored values of the current row (empty without
    // one); while editing they keep what the user typed.
    void mostrarFila() override;

    // Margin 1 from sale price 1 into box 5; `vaciar` empties the box when a
    // box the rule needs is empty.
    void reglaMargen(bool vaciar);
    // Sale price 1 from margin 1 into box 7.
    void reglaPrecio();
    void mostrarImagen(const QString &fichero);

    FrmPadre &padre_;
    ui::EditPattern *patron_;
    // The button column; export and import take their place before Close.
    QVBoxLayout *columnaBotones_ = nullptr;
    QString carpeta_;
    // Set by add; the stored code of the article being modified otherwise.
    bool nuevo_ = false;
    QString codigoModificado_;
    QString codigoPropuesto_;  // the code add proposed (empty for none)
};
