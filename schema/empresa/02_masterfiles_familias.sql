-- Article families. A family is a name: articles carry the name in FAM_ART,
-- never the key, and the bar till reads the name as the second column.
CREATE TABLE T_FAMILIAS (
  ID_FAM int identity not null primary key,
  NOM_FAM varchar(25) not null unique
);
