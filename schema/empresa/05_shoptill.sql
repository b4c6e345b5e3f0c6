-- Tickets (simplified invoices) of the shop till and the bar till: a header
-- table and a line table. A line's COD_ART is the number of the ticket it
-- belongs to; the article is REF_ART. Columns are addressed by position, so
-- their order is part of the format (the cash closing copies lines whole).
-- Totals are never stored: they are summed over the lines when needed.
-- The till types at most 30 characters of reference and 50 of text; the
-- columns take an article's whole code and description as handed back.

CREATE TABLE T_TICKETS (
  COD_FAC int not null,
  FEC_FAC date,
  HOR_FAC time,
  FPAGO_FAC varchar(50),
  UNIQUE (COD_FAC)
);

CREATE TABLE T_ARTTICK (
  ID_ART int identity not null primary key,
  COD_ART int,
  REF_ART varchar(49),
  CON_ART varchar(119),
  UNI_ART double,
  PRE_ART currency,
  DESC_ART double default 0,
  IVA_ART double,
  TOT_ART currency
);

-- A ticket's lines, in their order; also what its totals sum over and what
-- the numbering consults to skip numbers that lines already carry.
CREATE INDEX IX_ARTTICK_TICKET ON T_ARTTICK (COD_ART, ID_ART);

-- The till's searches by a day, month or year of sale.
CREATE INDEX IX_TICKETS_FECHA ON T_TICKETS (FEC_FAC, COD_FAC);
