#!/usr/bin/python3
"""A sales line entered by Enter alone: in a new invoice with its customer, the
article picked in its search dialog puts the focus in the units; there "2",
and Enter from box to box up to the accept button, where Enter accepts; the
line read back from the data base."""

import escritorio
from escritorio import Fallo


def prueba(e):
    e.abrir_empresa()
    editor, numero, _ = e.venta_con_cliente()

    e.elegir(editor, "Insertar una linea de un articulo", "Busqueda de Articulos", "Por Referencia", "Articulos",
             "TORNILLO DE 8 MM", "Aceptar")
    e.esperar_texto(e.control(editor, "Concepto", "TEXT"), "TORNILLO DE 8 MM")
    e.esperar_foco(e.control(editor, "Und", "TEXT"), "the units box once the article is picked")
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
