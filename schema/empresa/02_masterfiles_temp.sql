-- Staging table of articles brought in from outside the program. The article
-- import reads position 0 (the code, cut to 49 characters), position 1 (the
-- description, cut to 119) and position 3 (a price, written into margin 1 and
-- sale price 1); position 2 is not read. Codes may repeat here: the article
-- file refuses the duplicates when they are inserted.
CREATE TABLE T_TEMP (
  COD_TEMP memo,
  DES_TEMP memo,
  REF_TEMP varchar(50),
  PVP_TEMP currency
);
