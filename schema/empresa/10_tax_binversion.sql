-- The investment goods register: one row per asset, with the two ledger
-- accounts its amortisation moves, its dates, its value and annual
-- percentage, the amortisation figures computed for it, the purchase invoice
-- and supplier, and the disposal. The nineteen columns are read by name; the
-- identifier after them tells rows apart.
CREATE TABLE T_BINVERSION (
  C_Amort varchar(9),
  N_Amort varchar(40),
  C_Dot varchar(9),
  N_Dot varchar(50),
  F_Adq date,
  F_Ini date,
  F_Ult date,
  F_Fin date,
  V_Adq currency,
  V_Res currency,
  V_Amort currency,
  Por_Anual double,
  V_Amortizado currency,
  N_Fact varchar(15),
  C_Prov varchar(9),
  N_Prov varchar(50),
  Doc_Cont varchar(45),
  F_Baja date,
  Conc_Baja varchar(40),
  ID_BINV int identity not null primary key
);

-- The register in its order (by amortisation account); the year-end booking
-- reads it by provision account.
CREATE INDEX IX_BINVERSION_AMORT ON T_BINVERSION (C_Amort, ID_BINV);
CREATE INDEX IX_BINVERSION_DOT ON T_BINVERSION (C_Dot);
