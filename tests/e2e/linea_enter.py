#!/usr/bin/python3
"""A sales line entered by Enter alone: in a new invoice with its customer, the
line frame is opened, the article's code typed and Enter looks it up, then "2"
in the units and Enter from box to box up to the accept button, where Enter
accepts; the line read back from the data base."""

import escritorio
from escritorio import Fallo


def prueba(e):
    e.abrir_empresa()
    editor, numero, _ = e.venta_con_cliente()

    e.clic(e.control(editor, "Insertar una linea"), editor)
    referencia = e.control(editor, "Referencia", "TEXT")
    e.esperar_foco(referencia, "the reference box of the new line")
    e.escribir("TORN8")
    e.teclas("Return")
    unidades = e.control(editor, "Und", "TEXT")
    e.esperar_foco(unidades, "Enter on the code looks the article up and goes to the units")
    e.esperar_texto(e.control(editor, "Concepto", "TEXT"), "TORNILLO DE 8 MM")
    e.escribir("2")
    # Fault guarded: Enter in the line frame moved nothing and stored nothing.
    for caja in ("Precio/Und", "Ret. %", "IVA %"):
        e.teclas("Return")
        e.esperar_foco(e.control(editor, caja, "TEXT"), "Enter on to %r" % caja)
    e.teclas("Return")
    e.esperar_foco(e.control(editor, "Aceptar la linea"), "Enter from the VAT box to the accept button")
    e.teclas("Return")
    e.esperar(lambda: e.filas("SELECT count(*) FROM T_ARTFACTVENT")[0][0] == 1, "Enter on the accept button stores the line")

    lineas = e.filas("SELECT COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA FROM T_ARTFACTVENT")
    if lineas != [(numero, "TORN8", "TORNILLO DE 8 MM", 2.0, 3, 21.0)]:
        raise Fallo("stored invoice lines %s" % lineas)


escritorio.correr(prueba)
