-- Bar till: the open lines of every bar table, one row per line, until the
-- table is settled into a ticket. A table exists while it has lines here;
-- MESA_PREV is its number as text, "0" being the counter. Code and units are
-- read by position (1 and 3), so the order of the first six columns is part
-- of the format. ID_PREV tells two lines of one code apart and keeps a
-- table's lines in the order they were added.
CREATE TABLE T_PREVENTAS (
  MESA_PREV varchar(5),
  COD_PREV varchar(49),
  DES_PREV varchar(119),
  UNID_PREV double,
  PVP_PREV currency,
  IVA_PREV double,
  ID_PREV int identity not null primary key
);

-- A table's lines in the order they were added.
CREATE INDEX IX_PREVENTAS_MESA ON T_PREVENTAS (MESA_PREV, ID_PREV);
