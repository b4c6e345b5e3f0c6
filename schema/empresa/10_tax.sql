-- The book of income and expenses: a free list of dated entries, each a
-- description with an income and an expense amount. Columns are addressed by
-- position, so their order is part of the format.
CREATE TABLE T_LIBROGI (
  ID_ES int identity not null primary key,
  FECHA_ES date,
  DESC_ES varchar(50),
  INGRESO_ES currency,
  GASTO_ES currency
);
