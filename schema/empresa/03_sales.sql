-- Sales documents: invoices, quotations and delivery notes. Each kind has a
-- header table (one row per document) and a line table (one row per line),
-- with the same columns across kinds. A line's COD_ART is the number of the
-- document it belongs to, not an article code (the article is REF). Columns
-- are addressed by position, so their order is part of the format.
-- Totals are never stored: they are summed over the lines when needed.

CREATE TABLE T_FACTVENTAS (
  COD_FACTV int not null,
  FECHA date,
  CLIENTE int,
  TIPO varchar(20),
  OBRA_FACTV varchar(255),
  FORMA_PAGO varchar(50),
  OBSER memo,
  UNIQUE (COD_FACTV)
);

CREATE TABLE T_ARTFACTVENT (
  ID int identity not null primary key,
  COD_ART int,
  REF varchar(49),
  CONCEPTO memo,
  UNID double,
  PREUNID currency,
  IVA double,
  RETENCION double,
  REQ double,
  GAR_ART varchar(50),
  NLINEA int
);

CREATE TABLE T_PRESUPUESTOS (
  COD_FACTV int not null,
  FECHA date,
  CLIENTE int,
  TIPO varchar(20),
  OBRA_FACTV varchar(255),
  FORMA_PAGO varchar(50),
  OBSER memo,
  UNIQUE (COD_FACTV)
);

CREATE TABLE T_ARTPRESUPUESTOS (
  ID int identity not null primary key,
  COD_ART int,
  REF varchar(49),
  CONCEPTO memo,
  UNID double,
  PREUNID currency,
  IVA double,
  RETENCION double,
  REQ double,
  GAR_ART varchar(50),
  NLINEA int
);

CREATE TABLE T_ALBARANES (
  COD_FACTV int not null,
  FECHA date,
  CLIENTE int,
  TIPO varchar(20),
  OBRA_FACTV varchar(255),
  FORMA_PAGO varchar(50),
  OBSER memo,
  UNIQUE (COD_FACTV)
);

CREATE TABLE T_ARTALBARANES (
  ID int identity not null primary key,
  COD_ART int,
  REF varchar(49),
  CONCEPTO memo,
  UNID double,
  PREUNID currency,
  IVA double,
  RETENCION double,
  REQ double,
  GAR_ART varchar(50),
  NLINEA int
);

-- A document's lines, in their order; also what the totals sum over.
CREATE INDEX IX_ARTFACTVENT_DOCUMENTO ON T_ARTFACTVENT (COD_ART, NLINEA, ID);
CREATE INDEX IX_ARTPRESUPUESTOS_DOCUMENTO ON T_ARTPRESUPUESTOS (COD_ART, NLINEA, ID);
CREATE INDEX IX_ARTALBARANES_DOCUMENTO ON T_ARTALBARANES (COD_ART, NLINEA, ID);

-- The documents dated in one year, by number (the list of a working year).
CREATE INDEX IX_FACTVENTAS_FECHA ON T_FACTVENTAS (FECHA, COD_FACTV);
CREATE INDEX IX_PRESUPUESTOS_FECHA ON T_PRESUPUESTOS (FECHA, COD_FACTV);
CREATE INDEX IX_ALBARANES_FECHA ON T_ALBARANES (FECHA, COD_FACTV);
