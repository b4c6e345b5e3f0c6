-- Purchase invoices: one header per invoice received from a supplier and its
-- amount lines. PROVEEDOR is addressed by position and must stay the third
-- column. A line's COD_ART is the number of the invoice it belongs to. The
-- reverse-charge flag holds -1 (yes) or 0 (no). OBRA is listed but never
-- written. Totals are never stored: they are summed over the lines.
CREATE TABLE T_FACTCOMPRAS (
  COD_FACTC int not null primary key,
  FECHA date,
  PROVEEDOR int,
  NFACT varchar(50),
  GASTO varchar(20),
  TRIMESTRE varchar(1),
  SUJETOPASIVO smallint default 0,
  OBRA varchar(255)
);

CREATE TABLE T_ARTFACTCOMP (
  ID int identity not null primary key,
  COD_ART int,
  BASE currency default 0,
  IVA double,
  C_IVA currency default 0,
  RET double,
  C_RET currency default 0,
  REFC double,
  C_REFC currency default 0
);

-- An invoice's lines; also what its totals sum over.
CREATE INDEX IX_ARTFACTCOMP_FACTURA ON T_ARTFACTCOMP (COD_ART, ID);
-- The invoices dated in one year, by number (the list of a working year).
CREATE INDEX IX_FACTCOMPRAS_FECHA ON T_FACTCOMPRAS (FECHA, COD_FACTC);
