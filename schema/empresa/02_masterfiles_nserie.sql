-- Serial numbers: one row per unit that carries one. A unit is in stock while
-- FBAJA_NS is empty; once sold, CPER_NS is the number of the invoice or ticket
-- and IDPER_NS the id of its line. The sale's three columns are addressed by
-- position (4, 5 and 6), so the order of the columns is part of the format.
CREATE TABLE T_NSERIE (
  ID_NS int identity not null primary key,
  COD_NS text,
  DESC_NS varchar(80),
  FALTA_NS date,
  FBAJA_NS date,
  CPER_NS int,
  IDPER_NS int,
  NFACT_COMP varchar(10),
  REF_NS varchar(49)
);

-- The list of units in stock.
CREATE INDEX IX_NSERIE_BAJA ON T_NSERIE (FBAJA_NS, ID_NS);
