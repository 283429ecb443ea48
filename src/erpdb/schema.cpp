// The ERP database's schema: every table of the six schemas as a table of the one file
// named "SCHEMA.TABLE", written with the host's type names (SQLite maps NUMBER to numeric
// affinity, VARCHAR2 and CLOB to text, DATE keeps its 'YYYY-MM-DD HH:MM:SS' texts).
//
// SQLite does not make a non-INTEGER primary key NOT NULL by itself, so every key column
// says so. Columns the screens never name have defaults or accept NULL, so that a row can
// be inserted naming only the columns the library uses.

#include <QRegularExpression>

#include "erpdb/erpdb.h"
#include "erpdb/server.h"
#include "erpdb/sql.h"
#include "oradialect/tokenizer.h"
#include "platform/core/error.h"
#include "platform/db/sqlite_driver.h"

namespace erpdb {

namespace {

// One script for both kinds of database, cut at the %FILE_ONLY% marker: the tables and indexes
// above it serve both, the triggers below it only the SQLite file. Tables stand after the ones
// their foreign keys name, so KAVRO.USUARIO_EMPRESA waits for KAVRO_FIS.EMPRESA; keep that order
// when adding one. The declared types are more than documentation: declaredSizes() reads them back
// and turns VARCHAR2(n) and NUMBER(p,s) into checks, while a bare NUMBER gets none. No `--`
// comment may end a table body, since addSizeChecks() inserts text just before the closing
// parenthesis.
const char* const kDdl = R"SQL(
-- KAVRO: session, users, messages -------------------------------------------------------
CREATE TABLE "KAVRO.KAVRO_SESSION" (
  NAME     VARCHAR2(100) NOT NULL,
  C_VALUE  VARCHAR2(4000),
  N_VALUE  NUMBER
);
CREATE INDEX "KAVRO.IX_KAVRO_SESSION_NAME" ON "KAVRO.KAVRO_SESSION" (NAME);

CREATE TABLE "KAVRO.USUARIO" (
  LOGIN                 VARCHAR2(30) NOT NULL,
  NOME                  VARCHAR2(60),
  NO_INSERT             NUMBER(1) DEFAULT 0,
  NO_UPDATE             NUMBER(1) DEFAULT 0,
  NO_DELETE             NUMBER(1) DEFAULT 0,
  TODAS_EMPRESAS        NUMBER(1) DEFAULT 1 NOT NULL,
  CODIGO_EMPRESA_PADRAO NUMBER,
  ATIVO                 NUMBER(1) DEFAULT 1 NOT NULL,
  CONSTRAINT PK_USUARIO PRIMARY KEY (LOGIN)
);

CREATE TABLE "KAVRO.MENSAGEM_ERRO" (
  ID_MENSAGEM_ERRO NUMBER NOT NULL,
  CODIGO_ERRO      VARCHAR2(9) NOT NULL,
  TEXTO_TECNICO    VARCHAR2(200),
  MENSAGEM         VARCHAR2(2000) NOT NULL,
  CONSTRAINT PK_MENSAGEM_ERRO PRIMARY KEY (ID_MENSAGEM_ERRO)
);
CREATE INDEX "KAVRO.IX_MENSAGEM_ERRO_CODIGO" ON "KAVRO.MENSAGEM_ERRO" (CODIGO_ERRO);

-- KAVRO_MAT / KAVRO_FIN / KAVRO_VEN: places and entities ------------------------------
CREATE TABLE "KAVRO_MAT.ESTADO" (
  UF               VARCHAR2(2) NOT NULL,
  DESCRICAO        VARCHAR2(30),
  CODIGO_REGIAO_UF VARCHAR2(2),
  CONSTRAINT PK_ESTADO PRIMARY KEY (UF)
);

CREATE TABLE "KAVRO_FIN.CIDADE" (
  ID_CIDADE   NUMBER NOT NULL,
  DESCRICAO   VARCHAR2(60) NOT NULL,
  UF          VARCHAR2(2) NOT NULL,
  CODIGO_IBGE NUMBER,
  CONSTRAINT PK_CIDADE PRIMARY KEY (ID_CIDADE)
);

CREATE TABLE "KAVRO_FIN.CEP" (
  CEP           VARCHAR2(8) NOT NULL,
  CODIGO_CIDADE NUMBER NOT NULL,
  LOGRADOURO    VARCHAR2(60),
  CONSTRAINT PK_CEP PRIMARY KEY (CEP),
  CONSTRAINT FK_CEP_CIDADE FOREIGN KEY (CODIGO_CIDADE) REFERENCES "KAVRO_FIN.CIDADE" (ID_CIDADE)
);
CREATE INDEX "KAVRO_FIN.IX_CEP_CIDADE" ON "KAVRO_FIN.CEP" (CODIGO_CIDADE);

CREATE TABLE "KAVRO_VEN.ENTIDADE" (
  ID_ENTIDADE     NUMBER NOT NULL,
  NOME            VARCHAR2(60),
  CPF_CNPJ        VARCHAR2(14),
  REGIME_ESPECIAL NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_ENTIDADE PRIMARY KEY (ID_ENTIDADE)
);

CREATE TABLE "KAVRO_MAT.FORNECEDOR" (
  CODIGO_FORNECEDOR NUMBER NOT NULL,
  ID_ENTIDADE       NUMBER,
  CONSTRAINT PK_FORNECEDOR PRIMARY KEY (CODIGO_FORNECEDOR),
  CONSTRAINT FK_FORNECEDOR_ENTIDADE FOREIGN KEY (ID_ENTIDADE) REFERENCES "KAVRO_VEN.ENTIDADE" (ID_ENTIDADE)
);
CREATE INDEX "KAVRO_MAT.IX_FORNECEDOR_ENTIDADE" ON "KAVRO_MAT.FORNECEDOR" (ID_ENTIDADE);

-- KAVRO_FIS: companies, accounting ----------------------------------------------------
CREATE TABLE "KAVRO_FIS.EMPRESA" (
  CODIGO_EMPRESA        NUMBER NOT NULL,
  RAZAO_SOCIAL          VARCHAR2(60) NOT NULL,
  LOGOTIPO              BLOB,
  UF                    VARCHAR2(2) NOT NULL,
  ENDERECO              VARCHAR2(60),
  NUMERO                VARCHAR2(10),
  CIDADE                VARCHAR2(40),
  CAE                   VARCHAR2(20),
  CNAE                  VARCHAR2(20),
  CGC                   VARCHAR2(14),
  INSCRICAO_ESTADUAL    VARCHAR2(20),
  PORTARIA_CAT          NUMBER,
  ANO_PORTARIA_CAT      NUMBER,
  CONTABILIZACAO_ONLINE NUMBER(1) DEFAULT 0 NOT NULL,
  CONSTRAINT PK_EMPRESA PRIMARY KEY (CODIGO_EMPRESA)
);

CREATE TABLE "KAVRO.USUARIO_EMPRESA" (
  LOGIN          VARCHAR2(30) NOT NULL,
  CODIGO_EMPRESA NUMBER NOT NULL,
  CONSTRAINT PK_USUARIO_EMPRESA PRIMARY KEY (LOGIN, CODIGO_EMPRESA),
  CONSTRAINT FK_USUARIO_EMPRESA_USUARIO FOREIGN KEY (LOGIN) REFERENCES "KAVRO.USUARIO" (LOGIN),
  CONSTRAINT FK_USUARIO_EMPRESA_EMPRESA FOREIGN KEY (CODIGO_EMPRESA) REFERENCES "KAVRO_FIS.EMPRESA" (CODIGO_EMPRESA)
);
CREATE INDEX "KAVRO.IX_USUARIO_EMPRESA_EMPRESA" ON "KAVRO.USUARIO_EMPRESA" (CODIGO_EMPRESA);

CREATE TABLE "KAVRO_FIS.PERIODO_CONTABIL" (
  CODIGO_EMPRESA NUMBER NOT NULL,
  DATA_INICIAL   DATE NOT NULL,
  DATA_FINAL     DATE NOT NULL,
  FECHADO        NUMBER(1) DEFAULT 0 NOT NULL,
  CONSTRAINT PK_PERIODO_CONTABIL PRIMARY KEY (CODIGO_EMPRESA, DATA_INICIAL),
  CONSTRAINT FK_PERIODO_CONTABIL_EMPRESA FOREIGN KEY (CODIGO_EMPRESA) REFERENCES "KAVRO_FIS.EMPRESA" (CODIGO_EMPRESA)
);

CREATE TABLE "KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO" (
  CODIGO_EMPRESA NUMBER,
  DATA           DATE,
  CHAVE          NUMBER,
  ESPECIE        VARCHAR2(30),
  DOCUMENTO      VARCHAR2(30),
  DESCRICAO_ERRO CLOB
);

-- KAVRO_PEC: species, farms, parameters -----------------------------------------------
CREATE TABLE "KAVRO_PEC.GRUPO_ESPECIE" (
  ID_GRUPO_ESPECIE NUMBER NOT NULL,
  DESCRICAO        VARCHAR2(30) NOT NULL,
  CONSTRAINT PK_GRUPO_ESPECIE PRIMARY KEY (ID_GRUPO_ESPECIE)
);

CREATE TABLE "KAVRO_PEC.ESPECIE_GADO" (
  ID_ESPECIE_GADO  NUMBER NOT NULL,
  ID_GRUPO_ESPECIE NUMBER NOT NULL,
  DESCRICAO        VARCHAR2(30) NOT NULL,
  CONSTRAINT PK_ESPECIE_GADO PRIMARY KEY (ID_ESPECIE_GADO),
  CONSTRAINT FK_ESPECIE_GADO_GRUPO FOREIGN KEY (ID_GRUPO_ESPECIE) REFERENCES "KAVRO_PEC.GRUPO_ESPECIE" (ID_GRUPO_ESPECIE)
);
CREATE INDEX "KAVRO_PEC.IX_ESPECIE_GADO_GRUPO" ON "KAVRO_PEC.ESPECIE_GADO" (ID_GRUPO_ESPECIE);

CREATE TABLE "KAVRO_PEC.PROPRIEDADE_RURAL" (
  ID_PROPRIEDADE_RURAL NUMBER NOT NULL,
  NOME                 VARCHAR2(60),
  CEP                  VARCHAR2(8),
  ID_ENTIDADE          NUMBER,
  CONSTRAINT PK_PROPRIEDADE_RURAL PRIMARY KEY (ID_PROPRIEDADE_RURAL),
  CONSTRAINT FK_PROPRIEDADE_RURAL_CEP FOREIGN KEY (CEP) REFERENCES "KAVRO_FIN.CEP" (CEP),
  CONSTRAINT FK_PROPRIEDADE_RURAL_ENTIDADE FOREIGN KEY (ID_ENTIDADE) REFERENCES "KAVRO_VEN.ENTIDADE" (ID_ENTIDADE)
);
CREATE INDEX "KAVRO_PEC.IX_PROPRIEDADE_RURAL_CEP" ON "KAVRO_PEC.PROPRIEDADE_RURAL" (CEP);
CREATE INDEX "KAVRO_PEC.IX_PROPRIEDADE_RURAL_ENTIDADE" ON "KAVRO_PEC.PROPRIEDADE_RURAL" (ID_ENTIDADE);

CREATE TABLE "KAVRO_PEC.PARAMETROS" (
  CODIGO_EMPRESA                 NUMBER NOT NULL,
  PORTARIA_BOLETIM_ABATE         NUMBER,
  BOLETIM_ABATE_PORTARIA_CAT     NUMBER,
  BOLETIM_ABATE_PORTARIA_CAT_ANO NUMBER,
  CONSTRAINT PK_PARAMETROS PRIMARY KEY (CODIGO_EMPRESA),
  CONSTRAINT FK_PARAMETROS_EMPRESA FOREIGN KEY (CODIGO_EMPRESA) REFERENCES "KAVRO_FIS.EMPRESA" (CODIGO_EMPRESA)
);

CREATE TABLE "KAVRO_PEC.PAUTA_COMPRA_GADO" (
  ID_ESPECIE_GADO NUMBER NOT NULL,
  UF              VARCHAR2(2) NOT NULL,
  DESCONTO_ICMS   NUMBER(5,2),
  VALOR_PAUTA     NUMBER(15,2),
  CONSTRAINT PK_PAUTA_COMPRA_GADO PRIMARY KEY (ID_ESPECIE_GADO, UF),
  CONSTRAINT FK_PAUTA_COMPRA_GADO_ESPECIE FOREIGN KEY (ID_ESPECIE_GADO) REFERENCES "KAVRO_PEC.ESPECIE_GADO" (ID_ESPECIE_GADO)
);

-- KAVRO_PEC: purchases --------------------------------------------------------------------
CREATE TABLE "KAVRO_PEC.ORDEM_COMPRA_GADO" (
  ID_ORDEM_COMPRA_GADO NUMBER NOT NULL,
  CODIGO_EMPRESA       NUMBER NOT NULL,
  TIPO_ABATE           VARCHAR2(1) DEFAULT 'P' NOT NULL,
  DATA_ABATE           DATE,
  DATA_COMPRA          DATE,
  ID_ENTIDADE          NUMBER,
  ID_PROPRIEDADE_RURAL NUMBER,
  CONSTRAINT PK_ORDEM_COMPRA_GADO PRIMARY KEY (ID_ORDEM_COMPRA_GADO),
  CONSTRAINT FK_ORDEM_COMPRA_GADO_EMPRESA FOREIGN KEY (CODIGO_EMPRESA) REFERENCES "KAVRO_FIS.EMPRESA" (CODIGO_EMPRESA),
  CONSTRAINT FK_ORDEM_COMPRA_GADO_ENTIDADE FOREIGN KEY (ID_ENTIDADE) REFERENCES "KAVRO_VEN.ENTIDADE" (ID_ENTIDADE),
  CONSTRAINT FK_ORDEM_COMPRA_GADO_PROPRIEDADE FOREIGN KEY (ID_PROPRIEDADE_RURAL) REFERENCES "KAVRO_PEC.PROPRIEDADE_RURAL" (ID_PROPRIEDADE_RURAL)
);
CREATE INDEX "KAVRO_PEC.IX_ORDEM_COMPRA_GADO_ABATE" ON "KAVRO_PEC.ORDEM_COMPRA_GADO" (CODIGO_EMPRESA, DATA_ABATE);
CREATE INDEX "KAVRO_PEC.IX_ORDEM_COMPRA_GADO_DATA_ABATE" ON "KAVRO_PEC.ORDEM_COMPRA_GADO" (DATA_ABATE);
CREATE INDEX "KAVRO_PEC.IX_ORDEM_COMPRA_GADO_ENTIDADE" ON "KAVRO_PEC.ORDEM_COMPRA_GADO" (ID_ENTIDADE);
CREATE INDEX "KAVRO_PEC.IX_ORDEM_COMPRA_GADO_PROPRIEDADE" ON "KAVRO_PEC.ORDEM_COMPRA_GADO" (ID_PROPRIEDADE_RURAL);

CREATE TABLE "KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO" (
  ID_ORDEM_COMPRA_GADO NUMBER NOT NULL,
  ID_ESPECIE_GADO      NUMBER,
  QUANTIDADE           NUMBER,
  VALOR_PAUTA          NUMBER(15,2),
  CONSTRAINT FK_ITEM_ORDEM_COMPRA_ORDEM FOREIGN KEY (ID_ORDEM_COMPRA_GADO) REFERENCES "KAVRO_PEC.ORDEM_COMPRA_GADO" (ID_ORDEM_COMPRA_GADO),
  CONSTRAINT FK_ITEM_ORDEM_COMPRA_ESPECIE FOREIGN KEY (ID_ESPECIE_GADO) REFERENCES "KAVRO_PEC.ESPECIE_GADO" (ID_ESPECIE_GADO)
);
CREATE INDEX "KAVRO_PEC.IX_ITEM_ORDEM_COMPRA_ORDEM" ON "KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO" (ID_ORDEM_COMPRA_GADO);
CREATE INDEX "KAVRO_PEC.IX_ITEM_ORDEM_COMPRA_ESPECIE" ON "KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO" (ID_ESPECIE_GADO);

CREATE TABLE "KAVRO_PEC.RECEBIMENTO_GADO" (
  ID_ORDEM_COMPRA_GADO NUMBER NOT NULL,
  DATA_RECEBIMENTO     DATE,
  QUANTIDADE           NUMBER,
  CONSTRAINT FK_RECEBIMENTO_GADO_ORDEM FOREIGN KEY (ID_ORDEM_COMPRA_GADO) REFERENCES "KAVRO_PEC.ORDEM_COMPRA_GADO" (ID_ORDEM_COMPRA_GADO)
);
CREATE INDEX "KAVRO_PEC.IX_RECEBIMENTO_GADO_ORDEM" ON "KAVRO_PEC.RECEBIMENTO_GADO" (ID_ORDEM_COMPRA_GADO);

CREATE TABLE "KAVRO_PEC.NOTA_FISCAL_PRODUTOR" (
  ID_NOTA_FISCAL_PRODUTOR     NUMBER NOT NULL,
  ID_ORDEM_COMPRA_GADO        NUMBER NOT NULL,
  ID_PROPRIEDADE_RURAL        NUMBER,
  ID_ENTIDADE                 NUMBER,
  NUMERO_NOTA_FISCAL_PRODUTOR NUMBER,
  ALIQUOTA_ICMS               NUMBER(5,2),
  DATA_EMISSAO                DATE,
  SERIE                       VARCHAR2(5),
  VALOR_TOTAL                 NUMBER(15,2),
  VALOR_ICMS                  NUMBER(15,2),
  CONSTRAINT PK_NOTA_FISCAL_PRODUTOR PRIMARY KEY (ID_NOTA_FISCAL_PRODUTOR),
  CONSTRAINT FK_NOTA_FISCAL_PRODUTOR_ORDEM FOREIGN KEY (ID_ORDEM_COMPRA_GADO) REFERENCES "KAVRO_PEC.ORDEM_COMPRA_GADO" (ID_ORDEM_COMPRA_GADO),
  CONSTRAINT FK_NOTA_FISCAL_PRODUTOR_PROPRIEDADE FOREIGN KEY (ID_PROPRIEDADE_RURAL) REFERENCES "KAVRO_PEC.PROPRIEDADE_RURAL" (ID_PROPRIEDADE_RURAL),
  CONSTRAINT FK_NOTA_FISCAL_PRODUTOR_ENTIDADE FOREIGN KEY (ID_ENTIDADE) REFERENCES "KAVRO_VEN.ENTIDADE" (ID_ENTIDADE)
);
CREATE INDEX "KAVRO_PEC.IX_NOTA_FISCAL_PRODUTOR_ORDEM" ON "KAVRO_PEC.NOTA_FISCAL_PRODUTOR" (ID_ORDEM_COMPRA_GADO);
CREATE INDEX "KAVRO_PEC.IX_NOTA_FISCAL_PRODUTOR_PROPRIEDADE" ON "KAVRO_PEC.NOTA_FISCAL_PRODUTOR" (ID_PROPRIEDADE_RURAL);
CREATE INDEX "KAVRO_PEC.IX_NOTA_FISCAL_PRODUTOR_ENTIDADE" ON "KAVRO_PEC.NOTA_FISCAL_PRODUTOR" (ID_ENTIDADE);

CREATE TABLE "KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR" (
  ID_NOTA_FISCAL_PRODUTOR NUMBER NOT NULL,
  ID_ESPECIE_GADO         NUMBER,
  QUANTIDADE              NUMBER,
  VALOR                   NUMBER(15,2),
  CONSTRAINT FK_ITEM_NFP_NOTA FOREIGN KEY (ID_NOTA_FISCAL_PRODUTOR) REFERENCES "KAVRO_PEC.NOTA_FISCAL_PRODUTOR" (ID_NOTA_FISCAL_PRODUTOR),
  CONSTRAINT FK_ITEM_NFP_ESPECIE FOREIGN KEY (ID_ESPECIE_GADO) REFERENCES "KAVRO_PEC.ESPECIE_GADO" (ID_ESPECIE_GADO)
);
CREATE INDEX "KAVRO_PEC.IX_ITEM_NFP_NOTA" ON "KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR" (ID_NOTA_FISCAL_PRODUTOR);
CREATE INDEX "KAVRO_PEC.IX_ITEM_NFP_ESPECIE" ON "KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR" (ID_ESPECIE_GADO);

-- KAVRO_MAT: entry invoices -----------------------------------------------------------
CREATE TABLE "KAVRO_MAT.NOTA_ENTRADA" (
  SEQUENCIAL_NOTA_ENTRADA NUMBER NOT NULL,
  NOTA_ENTRADA            NUMBER,
  SERIE                   VARCHAR2(5),
  ALIQUOTA_ICMS           NUMBER(5,2),
  ID_PROPRIEDADE_RURAL    NUMBER,
  COMPLEMENTO             NUMBER(1) DEFAULT 0,
  TIPO                    VARCHAR2(1),
  DATA_EMISSAO            DATE,
  CODIGO_FORNECEDOR       NUMBER,
  CODIGO_EMPRESA          NUMBER,
  VALOR_TOTAL             NUMBER(15,2),
  CONSTRAINT PK_NOTA_ENTRADA PRIMARY KEY (SEQUENCIAL_NOTA_ENTRADA),
  CONSTRAINT FK_NOTA_ENTRADA_PROPRIEDADE FOREIGN KEY (ID_PROPRIEDADE_RURAL) REFERENCES "KAVRO_PEC.PROPRIEDADE_RURAL" (ID_PROPRIEDADE_RURAL),
  CONSTRAINT FK_NOTA_ENTRADA_FORNECEDOR FOREIGN KEY (CODIGO_FORNECEDOR) REFERENCES "KAVRO_MAT.FORNECEDOR" (CODIGO_FORNECEDOR),
  CONSTRAINT FK_NOTA_ENTRADA_EMPRESA FOREIGN KEY (CODIGO_EMPRESA) REFERENCES "KAVRO_FIS.EMPRESA" (CODIGO_EMPRESA)
);
CREATE INDEX "KAVRO_MAT.IX_NOTA_ENTRADA_EMISSAO" ON "KAVRO_MAT.NOTA_ENTRADA" (DATA_EMISSAO);
CREATE INDEX "KAVRO_MAT.IX_NOTA_ENTRADA_PROPRIEDADE" ON "KAVRO_MAT.NOTA_ENTRADA" (ID_PROPRIEDADE_RURAL);
CREATE INDEX "KAVRO_MAT.IX_NOTA_ENTRADA_FORNECEDOR" ON "KAVRO_MAT.NOTA_ENTRADA" (CODIGO_FORNECEDOR);
CREATE INDEX "KAVRO_MAT.IX_NOTA_ENTRADA_EMPRESA" ON "KAVRO_MAT.NOTA_ENTRADA" (CODIGO_EMPRESA);

CREATE TABLE "KAVRO_MAT.TRIBUTACAO_ENTRADA" (
  SEQUENCIAL_NOTA_ENTRADA NUMBER NOT NULL,
  CODIGO_TIPO_IMPOSTO     NUMBER NOT NULL,
  BASE_CALCULO            NUMBER(15,2),
  ALIQUOTA                NUMBER(5,2),
  IMPOSTO_CREDITADO       NUMBER(15,2),
  CONSTRAINT PK_TRIBUTACAO_ENTRADA PRIMARY KEY (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO),
  CONSTRAINT FK_TRIBUTACAO_ENTRADA_NOTA FOREIGN KEY (SEQUENCIAL_NOTA_ENTRADA) REFERENCES "KAVRO_MAT.NOTA_ENTRADA" (SEQUENCIAL_NOTA_ENTRADA)
);

CREATE TABLE "KAVRO_PEC.ITEM_ESPECIE_NOTA" (
  SEQUENCIAL_NOTA_ENTRADA NUMBER NOT NULL,
  ID_ESPECIE_GADO         NUMBER,
  QUANTIDADE              NUMBER,
  VALOR_UNITARIO          NUMBER,
  ALIQUOTA_ICMS           NUMBER(5,2),
  VALOR_TOTAL             NUMBER(15,2),
  CONSTRAINT FK_ITEM_ESPECIE_NOTA_NOTA FOREIGN KEY (SEQUENCIAL_NOTA_ENTRADA) REFERENCES "KAVRO_MAT.NOTA_ENTRADA" (SEQUENCIAL_NOTA_ENTRADA),
  CONSTRAINT FK_ITEM_ESPECIE_NOTA_ESPECIE FOREIGN KEY (ID_ESPECIE_GADO) REFERENCES "KAVRO_PEC.ESPECIE_GADO" (ID_ESPECIE_GADO)
);
CREATE INDEX "KAVRO_PEC.IX_ITEM_ESPECIE_NOTA_NOTA" ON "KAVRO_PEC.ITEM_ESPECIE_NOTA" (SEQUENCIAL_NOTA_ENTRADA);
CREATE INDEX "KAVRO_PEC.IX_ITEM_ESPECIE_NOTA_ESPECIE" ON "KAVRO_PEC.ITEM_ESPECIE_NOTA" (ID_ESPECIE_GADO);

-- KAVRO_PEC: settlements and slaughter lots -------------------------------------------
CREATE TABLE "KAVRO_PEC.ACERTO" (
  ID_ACERTO            NUMBER NOT NULL,
  ID_ORDEM_COMPRA_GADO NUMBER NOT NULL,
  CANCELADO            NUMBER(1) DEFAULT 0,
  ICMS_ORIGEM          NUMBER(15,2),
  VALOR_BRUTO          NUMBER(15,2),
  DATA_ICMS            DATE,
  CIDADE_ICMS          VARCHAR2(60),
  ESPECIE_ICMS         VARCHAR2(10),
  DOCUMENTO_ICMS       VARCHAR2(4000),
  SERIE_ICMS           VARCHAR2(5),
  DATA_ACERTO          DATE,
  CONSTRAINT PK_ACERTO PRIMARY KEY (ID_ACERTO),
  CONSTRAINT FK_ACERTO_ORDEM FOREIGN KEY (ID_ORDEM_COMPRA_GADO) REFERENCES "KAVRO_PEC.ORDEM_COMPRA_GADO" (ID_ORDEM_COMPRA_GADO)
);
CREATE INDEX "KAVRO_PEC.IX_ACERTO_ORDEM" ON "KAVRO_PEC.ACERTO" (ID_ORDEM_COMPRA_GADO);

CREATE TABLE "KAVRO_PEC.ACERTO_NOTA_FISCAL" (
  SEQUENCIAL_NOTA_ENTRADA NUMBER NOT NULL,
  ID_ACERTO               NUMBER NOT NULL,
  TIPO_NOTA               VARCHAR2(1),
  CONSTRAINT PK_ACERTO_NOTA_FISCAL PRIMARY KEY (SEQUENCIAL_NOTA_ENTRADA, ID_ACERTO),
  CONSTRAINT FK_ACERTO_NOTA_FISCAL_NOTA FOREIGN KEY (SEQUENCIAL_NOTA_ENTRADA) REFERENCES "KAVRO_MAT.NOTA_ENTRADA" (SEQUENCIAL_NOTA_ENTRADA),
  CONSTRAINT FK_ACERTO_NOTA_FISCAL_ACERTO FOREIGN KEY (ID_ACERTO) REFERENCES "KAVRO_PEC.ACERTO" (ID_ACERTO)
);
CREATE INDEX "KAVRO_PEC.IX_ACERTO_NOTA_FISCAL_ACERTO" ON "KAVRO_PEC.ACERTO_NOTA_FISCAL" (ID_ACERTO);

CREATE TABLE "KAVRO_PEC.LOTE_ABATE" (
  ID_LOTE_ABATE        NUMBER NOT NULL,
  ID_ORDEM_COMPRA_GADO NUMBER NOT NULL,
  DATA_ABATE           DATE,
  CONSTRAINT PK_LOTE_ABATE PRIMARY KEY (ID_LOTE_ABATE),
  CONSTRAINT FK_LOTE_ABATE_ORDEM FOREIGN KEY (ID_ORDEM_COMPRA_GADO) REFERENCES "KAVRO_PEC.ORDEM_COMPRA_GADO" (ID_ORDEM_COMPRA_GADO)
);
CREATE INDEX "KAVRO_PEC.IX_LOTE_ABATE_ORDEM" ON "KAVRO_PEC.LOTE_ABATE" (ID_ORDEM_COMPRA_GADO);

CREATE TABLE "KAVRO_PEC.ACERTO_LOTE" (
  ID_ACERTO     NUMBER NOT NULL,
  ID_LOTE_ABATE NUMBER NOT NULL,
  CONSTRAINT PK_ACERTO_LOTE PRIMARY KEY (ID_ACERTO, ID_LOTE_ABATE),
  CONSTRAINT FK_ACERTO_LOTE_ACERTO FOREIGN KEY (ID_ACERTO) REFERENCES "KAVRO_PEC.ACERTO" (ID_ACERTO),
  CONSTRAINT FK_ACERTO_LOTE_LOTE FOREIGN KEY (ID_LOTE_ABATE) REFERENCES "KAVRO_PEC.LOTE_ABATE" (ID_LOTE_ABATE)
);
CREATE INDEX "KAVRO_PEC.IX_ACERTO_LOTE_LOTE" ON "KAVRO_PEC.ACERTO_LOTE" (ID_LOTE_ABATE);

CREATE TABLE "KAVRO_PEC.LOTE_ABATE_PRECO" (
  ID_LOTE_ABATE        NUMBER NOT NULL,
  ID_ESPECIE_GADO_NOTA NUMBER,
  PESO                 NUMBER(15,3),
  PRECO_KG             NUMBER(15,4),
  CONSTRAINT FK_LOTE_ABATE_PRECO_LOTE FOREIGN KEY (ID_LOTE_ABATE) REFERENCES "KAVRO_PEC.LOTE_ABATE" (ID_LOTE_ABATE),
  CONSTRAINT FK_LOTE_ABATE_PRECO_ESPECIE FOREIGN KEY (ID_ESPECIE_GADO_NOTA) REFERENCES "KAVRO_PEC.ESPECIE_GADO" (ID_ESPECIE_GADO)
);
CREATE INDEX "KAVRO_PEC.IX_LOTE_ABATE_PRECO_LOTE" ON "KAVRO_PEC.LOTE_ABATE_PRECO" (ID_LOTE_ABATE, ID_ESPECIE_GADO_NOTA);
CREATE INDEX "KAVRO_PEC.IX_LOTE_ABATE_PRECO_ESPECIE" ON "KAVRO_PEC.LOTE_ABATE_PRECO" (ID_ESPECIE_GADO_NOTA);

-- KAVRO_PEC: bulletins and what hangs from them ---------------------------------------
-- No foreign key on ID_GRUPO_ESPECIE: a bulletin whose group is gone must stay readable
-- (the list simply does not show it).
CREATE TABLE "KAVRO_PEC.BOLETIM_ABATE" (
  ID_BOLETIM_ABATE       NUMBER NOT NULL,
  CODIGO_EMPRESA         NUMBER NOT NULL,
  DATA                   DATE NOT NULL,
  NUMERO                 NUMBER NOT NULL,
  ANO                    NUMBER NOT NULL,
  ID_GRUPO_ESPECIE       NUMBER NOT NULL,
  AGRUPADO_GRUPO_ESPECIE NUMBER(1),
  TIPO_ABATE             VARCHAR2(1),
  SALDO_PROXIMO_BOLETIM  NUMBER,
  QTDE_SAIDA_EMPE        NUMBER,
  DESCRICAO_SAIDA1       VARCHAR2(30),
  QUANTIDADE_SAIDA1      NUMBER,
  DESCRICAO_SAIDA2       VARCHAR2(30),
  QUANTIDADE_SAIDA2      NUMBER,
  OBSERVACAO             CLOB,
  CONSTRAINT PK_BOLETIM_ABATE PRIMARY KEY (ID_BOLETIM_ABATE),
  CONSTRAINT FK_BOLETIM_ABATE_EMPRESA FOREIGN KEY (CODIGO_EMPRESA) REFERENCES "KAVRO_FIS.EMPRESA" (CODIGO_EMPRESA)
);
CREATE INDEX "KAVRO_PEC.IX_BOLETIM_ABATE_DATA" ON "KAVRO_PEC.BOLETIM_ABATE" (CODIGO_EMPRESA, DATA);
CREATE INDEX "KAVRO_PEC.IX_BOLETIM_ABATE_NUMERO" ON "KAVRO_PEC.BOLETIM_ABATE" (CODIGO_EMPRESA, ANO, NUMERO);
CREATE INDEX "KAVRO_PEC.IX_BOLETIM_ABATE_ANO_NUMERO" ON "KAVRO_PEC.BOLETIM_ABATE" (NUMERO, ANO);

CREATE TABLE "KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO" (
  ID_BOLETIM_ABATE_CERTIFICADO NUMBER NOT NULL,
  ID_BOLETIM_ABATE             NUMBER NOT NULL,
  NUMERO_CERTIFICADO           VARCHAR2(20),
  UF                           VARCHAR2(2),
  VALOR_CREDITO                NUMBER(15,2),
  TIPO                         NUMBER(1) NOT NULL,
  CONSTRAINT PK_BOLETIM_ABATE_CERTIFICADO PRIMARY KEY (ID_BOLETIM_ABATE_CERTIFICADO),
  CONSTRAINT FK_BOLETIM_ABATE_CERTIFICADO_BOLETIM FOREIGN KEY (ID_BOLETIM_ABATE) REFERENCES "KAVRO_PEC.BOLETIM_ABATE" (ID_BOLETIM_ABATE)
);
CREATE INDEX "KAVRO_PEC.IX_BOLETIM_ABATE_CERTIFICADO_BOLETIM" ON "KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO" (ID_BOLETIM_ABATE);

CREATE TABLE "KAVRO_PEC.REL_BOLETIM_ABATE" (
  ID_REL_BOLETIM_ABATE    NUMBER NOT NULL,
  ID_BOLETIM_ABATE        NUMBER NOT NULL,
  LOCALIDADE_UF           VARCHAR2(2),
  DESCRICAO_ESPECIE_GRUPO VARCHAR2(30),
  DESCRICAO_ESPECIE_GADO  VARCHAR2(30),
  QUANTIDADE              NUMBER,
  VALOR_UNITARIO          NUMBER,
  VALOR_TOTAL             NUMBER,
  PESO                    NUMBER,
  VALOR_CREDITO           NUMBER,
  CONSTRAINT PK_REL_BOLETIM_ABATE PRIMARY KEY (ID_REL_BOLETIM_ABATE),
  CONSTRAINT FK_REL_BOLETIM_ABATE_BOLETIM FOREIGN KEY (ID_BOLETIM_ABATE) REFERENCES "KAVRO_PEC.BOLETIM_ABATE" (ID_BOLETIM_ABATE)
);
CREATE INDEX "KAVRO_PEC.IX_REL_BOLETIM_ABATE_BOLETIM" ON "KAVRO_PEC.REL_BOLETIM_ABATE" (ID_BOLETIM_ABATE);

CREATE TABLE "KAVRO_PEC.REL_DEMONSTRATIVO_ICMS" (
  ID_REL_DEMONSTRATIVO_ICMS NUMBER NOT NULL,
  ID_BOLETIM_ABATE          NUMBER NOT NULL,
  DATA_ICMS                 DATE,
  ESPECIE_ICMS              VARCHAR2(10),
  SERIE_ICMS                VARCHAR2(5),
  DOCUMENTO_ICMS            CLOB,
  CIDADE_ICMS               VARCHAR2(60),
  UF                        VARCHAR2(2),
  BASE_CALCULO              NUMBER,
  ALIQUOTA_ICMS             NUMBER,
  ICMS_PAGO                 NUMBER,
  NUMERO_NFE                NUMBER,
  SERIE                     VARCHAR2(5),
  VALOR_OPERACAO            NUMBER,
  ICMS_INCIDENTE            NUMBER,
  CONTA_GRAFICA             NUMBER,
  CONSTRAINT PK_REL_DEMONSTRATIVO_ICMS PRIMARY KEY (ID_REL_DEMONSTRATIVO_ICMS),
  CONSTRAINT FK_REL_DEMONSTRATIVO_ICMS_BOLETIM FOREIGN KEY (ID_BOLETIM_ABATE) REFERENCES "KAVRO_PEC.BOLETIM_ABATE" (ID_BOLETIM_ABATE)
);
CREATE INDEX "KAVRO_PEC.IX_REL_DEMONSTRATIVO_ICMS_BOLETIM" ON "KAVRO_PEC.REL_DEMONSTRATIVO_ICMS" (ID_BOLETIM_ABATE);

%FILE_ONLY%
-- Online accounting: a bulletin of a company that accounts online cannot change or go
-- away inside a closed accounting period. The rejection is noted (for the session's
-- inconsistency report) before the statement is aborted.
CREATE TRIGGER "KAVRO_PEC.TRG_BOLETIM_ABATE_CTB_ALTERA"
BEFORE UPDATE ON "KAVRO_PEC.BOLETIM_ABATE"
FOR EACH ROW
WHEN EXISTS (SELECT 1 FROM "KAVRO_FIS.EMPRESA" E
              WHERE E.CODIGO_EMPRESA = OLD.CODIGO_EMPRESA AND E.CONTABILIZACAO_ONLINE = 1)
 AND EXISTS (SELECT 1 FROM "KAVRO_FIS.PERIODO_CONTABIL" P
              WHERE P.CODIGO_EMPRESA = OLD.CODIGO_EMPRESA AND P.FECHADO = 1
                AND (OLD.DATA BETWEEN P.DATA_INICIAL AND P.DATA_FINAL
                     OR NEW.DATA BETWEEN P.DATA_INICIAL AND P.DATA_FINAL))
BEGIN
  SELECT ERPDB_CTB_REJEITA(OLD.ID_BOLETIM_ABATE, 'U');
  SELECT RAISE(ABORT, 'ORA-20950: CTB_ONLINE - Contabilização on-line: o boletim de abate pertence a um período contábil fechado e não pode ser alterado.');
END;

CREATE TRIGGER "KAVRO_PEC.TRG_BOLETIM_ABATE_CTB_EXCLUI"
BEFORE DELETE ON "KAVRO_PEC.BOLETIM_ABATE"
FOR EACH ROW
WHEN EXISTS (SELECT 1 FROM "KAVRO_FIS.EMPRESA" E
              WHERE E.CODIGO_EMPRESA = OLD.CODIGO_EMPRESA AND E.CONTABILIZACAO_ONLINE = 1)
 AND EXISTS (SELECT 1 FROM "KAVRO_FIS.PERIODO_CONTABIL" P
              WHERE P.CODIGO_EMPRESA = OLD.CODIGO_EMPRESA AND P.FECHADO = 1
                AND OLD.DATA BETWEEN P.DATA_INICIAL AND P.DATA_FINAL)
BEGIN
  SELECT ERPDB_CTB_REJEITA(OLD.ID_BOLETIM_ABATE, 'D');
  SELECT RAISE(ABORT, 'ORA-20951: CTB_ONLINE - Contabilização on-line: o boletim de abate pertence a um período contábil fechado e não pode ser excluído.');
END;
)SQL";

// One row to be stored in KAVRO.MENSAGEM_ERRO by createSchema(). The pointers refer to string
// literals, which live as long as the program, so nothing here is owned or freed.
struct MessageRow {
    // The code in the form "ORA-00001": nine characters, exactly what the VARCHAR2(9) of
    // CODIGO_ERRO holds. Several rows may share a code, as ORA-00054 and ORA-02292 do.
    const char* code;
    const char* technical;  // a text the technical message must also contain, or null
    // UTF-8 source text, marked for translation in the table below. It is stored in Portuguese, so
    // changing the wording here also changes the key under which the catalogs look it up.
    const char* message;
};

// The user messages of the errors the database raises, in Portuguese (the session reads them
// in its language). Application errors (ORA-20xxx) not listed here show their own text.
const MessageRow kMessages[] = {
    {"ORA-00001", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Registro duplicado: já existe um registro com esta chave.")},
    {"ORA-00054", "database busy", QT_TRANSLATE_NOOP("erpdb::Messages", "O banco de dados está ocupado com a gravação de outro usuário. Aguarde alguns instantes e tente novamente.")},
    {"ORA-00054", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "O registro está bloqueado por outro usuário. Tente novamente em instantes.")},
    {"ORA-00904", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Identificador inválido no comando enviado ao banco de dados.")},
    {"ORA-00942", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Tabela ou visão inexistente no banco de dados.")},
    {"ORA-01008", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Nem todas as variáveis do comando foram informadas.")},
    {"ORA-01031", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Usuário sem permissão para esta operação.")},
    {"ORA-01400", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Campo obrigatório não preenchido.")},
    {"ORA-01407", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Campo obrigatório não pode ficar vazio.")},
    {"ORA-01438", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Valor maior que a precisão permitida para o campo.")},
    {"ORA-01476", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Divisão por zero.")},
    {"ORA-01722", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Número inválido.")},
    {"ORA-01830", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Data inválida.")},
    {"ORA-01843", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Data inválida: mês inexistente.")},
    {"ORA-01847", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Data inválida: dia inexistente no mês.")},
    {"ORA-01858", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Data inválida: caractere não numérico onde se esperava um número.")},
    {"ORA-01861", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Data inválida: o texto não corresponde ao formato.")},
    {"ORA-02289", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Sequência inexistente no banco de dados.")},
    {"ORA-02291", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Registro relacionado não encontrado: informe um código existente.")},
    {"ORA-02292", "BOLETIM", QT_TRANSLATE_NOOP("erpdb::Messages", "O boletim de abate possui registros dependentes (linhas impressas, certificados ou demonstrativo) e não pode ser excluído.")},
    {"ORA-02292", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Este registro não pode ser excluído porque possui registros dependentes.")},
    {"ORA-06550", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Rotina inexistente ou inválida no banco de dados.")},
    {"ORA-12899", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "Valor maior que o tamanho do campo.")},
    {"ORA-20990", nullptr, QT_TRANSLATE_NOOP("erpdb::Messages", "O registro foi alterado ou excluído por outro usuário depois de lido. Consulte-o novamente e refaça a alteração.")},
};

}  // namespace

// Picks the branch for the functions below. A driver with any other name is taken to be a SQLite
// one, and the unchecked cast in createSchema() depends on that.
bool onServer(const db::Driver& driver) { return driver.name() == QLatin1String("POSTGRESQL"); }

// Builds an empty ERP database in one go: tables first, then size checks, error messages, the
// first user and, for a file, the identifying stamps. The CREATE statements carry no IF NOT
// EXISTS, so running it on a file that already holds these tables fails and is undone. An
// exception leaves the database as it was before the call and reaches the caller unchanged.
void createSchema(db::Driver& driver) {
    // A savepoint rather than a plain transaction, so that the caller may already have one open;
    // the work then stays part of the caller's transaction.
    driver.savepoint(QStringLiteral("erpdb_schema"));
    try {
        const QString ddl = QString::fromUtf8(kDdl);
        // Everything before this position goes to both kinds of database. The marker itself is not
        // SQL and must reach neither: left(split) stops short of it, and the other branch cuts it
        // out.
        const qsizetype split = ddl.indexOf(QLatin1String("%FILE_ONLY%"));
        if (onServer(driver)) {
            // the accounting triggers are the server's own (server.cpp)
            QStringList texts;
            // The server branch is handed the message texts along with the tables, in the order of
            // kMessages with kUnforeseenError last. The rows of KAVRO.MENSAGEM_ERRO are still
            // written by the shared code further down.
            for (const MessageRow& m : kMessages) texts << QString::fromUtf8(m.message);
            texts << QString::fromUtf8(kUnforeseenError);
            createServerSchema(driver, ddl.left(split), texts);
        } else {
            // Removes the 11 characters of the marker and runs the rest, triggers included. Those
            // triggers call ERPDB_CTB_REJEITA, which is not an SQLite built-in, so a connection
            // that changes bulletins must have it registered. The update trigger tests both the
            // old and the new date, so a bulletin can be moved neither out of a closed period nor
            // into one. Dates compare as text, which follows time order in the stored form, and
            // BETWEEN includes both ends of the period.
            driver.executeScript(QString(ddl).remove(split, 11));
            // This must come before the inserts below: it drops and creates the tables again, so
            // rows written earlier would be lost. Coming first, it also puts the messages and the
            // user under the same size checks as later data. The cast is good because this branch
            // runs for a driver that is not the server's.
            addSizeChecks(static_cast<db::SqliteDriver&>(driver));
        }
        Sql msg(driver,
                "INSERT INTO \"KAVRO.MENSAGEM_ERRO\" (ID_MENSAGEM_ERRO, CODIGO_ERRO, TEXTO_TECNICO, MENSAGEM)"
                " VALUES (?1, ?2, ?3, ?4)");
        // Keys are handed out here, starting at 1 and following the order of kMessages, so
        // inserting a row in the middle renumbers the ones after it in newly made databases. Where
        // a code has a row with a technical text, that row comes ahead of the general one:
        // ORA-00054 gets 2 for "database busy" and 3 for the rest.
        qint64 id = 0;
        for (const MessageRow& m : kMessages) {
            msg.bind(1, ++id).bind(2, m.code);
            // A row without a technical text stores NULL, which marks it as the general message
            // for its code. The null pointer is tested first because it cannot be read as a text.
            if (m.technical) msg.bind(3, m.technical); else msg.bindNull(3);
            msg.bind(4, QString::fromUtf8(m.message)).run();
        }
        // The first user, so that a new database has someone in it: free to insert, update and
        // delete, and with access to all companies. ATIVO is not named and takes its default of 1;
        // CODIGO_EMPRESA_PADRAO stays NULL, as no company exists yet.
        Sql user(driver,
                 "INSERT INTO \"KAVRO.USUARIO\" (LOGIN, NOME, NO_INSERT, NO_UPDATE, NO_DELETE, TODAS_EMPRESAS)"
                 " VALUES (?1, ?2, 0, 0, 0, 1)");
        user.bind(1, kAdminUser).bind(2, "Administrador").run();
        if (!onServer(driver))
            driver.executeScript(QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2;")
                                     .arg(kApplicationId)
                                     .arg(kSchemaVersion));
    } catch (...) {
        // Rolling back to a savepoint undoes the work but leaves the savepoint itself open, so it
        // is released as well; otherwise the caller would be left inside it. The statements of the
        // try block are already destroyed at this point, by the unwinding that came before the
        // handler.
        driver.rollbackToSavepoint(QStringLiteral("erpdb_schema"));
        driver.releaseSavepoint(QStringLiteral("erpdb_schema"));
        throw;
    }
    // Reached on success alone. When no transaction was open before the call, releasing this
    // outermost savepoint is what commits the new schema on a SQLite file.
    driver.releaseSavepoint(QStringLiteral("erpdb_schema"));
}

namespace {

// Stands between the table's name and INS or UPD in the names createSizeChecks() gives, as in
// KAVRO.USUARIO_SIZE_CHECK_INS. hasSizeChecks() finds the triggers by it, so a change here would
// hide the ones in existing files.
const char kSizeTriggerSuffix[] = "_SIZE_CHECK_";

// A declared size: the text length or the number's digits a column holds, and the
// Oracle error raised for a value beyond them.
struct SizeCheck {
    // The bare column name, without quotes; the users of this struct quote it, and the trigger
    // form puts NEW. in front.
    QString column;
    // Doubles as the switch between the two kinds: zero or more means a text, negative means a
    // number, and holds() reads scale and digits in that case alone.
    int length = -1;        // VARCHAR2(length); -1 for a number
    // Digits counts the places left of the decimal point: NUMBER(15,2) has scale 2 and digits 15 -
    // 2 = 13, NUMBER(1) has scale 0 and digits 1.
    int scale = 0, digits = 0;  // NUMBER(digits + scale, scale)
    // The complete text of the error, column included. It serves as the constraint's name in a new
    // table and as the text of RAISE in a trigger, so both ways report the same words.
    QString error;

    // What every value of the column meets, true or NULL when it fits.
    QString holds(const QString& value) const {
        // For a text value SQLite's length() counts characters, not bytes, so an accented letter
        // takes one place. A NULL gives NULL, which a CHECK lets pass and which makes the
        // trigger's WHERE NOT select no row.
        if (length >= 0) return QStringLiteral("length(%1) <= %2").arg(value).arg(length);
        // Rounds first and compares after, so extra decimals are no error in themselves. For
        // NUMBER(5,2) the limit is 1e3: 999.99 passes, 12.3456 passes as 12.35, and 999.999 is
        // refused because it rounds to 1000. The typeof test lets through whatever is not stored
        // as a number, NULL included. The result contains an OR, so it has to be put in
        // parentheses wherever it is negated or combined.
        return QStringLiteral("typeof(%1) NOT IN ('integer', 'real') OR abs(round(%1, %2)) < 1e%3")
            .arg(value)
            .arg(scale)
            .arg(digits);
    }
};

// The checks of one table in column order. declaredSizes() returns no entry with an empty list,
// and the two functions that build SQL from it count on that.
struct TableChecks {
    // The full name as stored in the file, such as KAVRO_PEC.ACERTO: one identifier with a dot
    // inside, to be quoted as a whole.
    QString table;
    QList<SizeCheck> checks;
};

// The sizes the ERP tables declare: a text longer than its VARCHAR2(n) raises ORA-12899,
// a number beyond its NUMBER(p,s) ORA-01438 (rounded to the scale, its integral digits
// must fit), as the server does.
QList<TableChecks> declaredSizes(db::SqliteDriver& driver) {
    // Anchored at the start and satisfied by the first number, so VARCHAR2(30) yields 30 and
    // whatever follows the number does not matter. CLOB, BLOB and DATE match neither pattern and
    // stay without a check. Being static, both patterns are compiled once.
    static const QRegularExpression text(QStringLiteral("^(?:VARCHAR2|VARCHAR|CHAR|NVARCHAR2)\\s*\\(\\s*(\\d+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The scale is optional, and its sign is accepted so that the test below can see it. A plain
    // NUMBER has no parentheses and does not match, so such a column takes a number of any size.
    static const QRegularExpression number(
        QStringLiteral("^NUMBER\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?\\)"), QRegularExpression::CaseInsensitiveOption);
    // The names are gathered in full, in a block of their own, so that the statement listing the
    // tables is gone before the columns of each one are read.
    QStringList tables;
    {
        // The dot in the name is what tells an ERP table from SQLite's own, such as
        // sqlite_sequence. A table created without a schema prefix would therefore get no size
        // checks.
        Sql q(driver, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%.%' ORDER BY name");
        while (q.step()) tables << q.text(0);
    }
    // Filled completely before it is returned, because addSizeChecks() drops and creates tables
    // while it walks the result and must not be reading the table list at that time.
    QList<TableChecks> all;
    for (const QString& table : tables) {
        // Split at the first dot: KAVRO_FIN.CEP becomes schema KAVRO_FIN and name CEP, needed
        // apart because the error text quotes them one by one.
        const QString schema = table.section(u'.', 0, 0), name = table.section(u'.', 1);
        TableChecks t{table, {}};
        Sql cols(driver, QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"));
        cols.bind(1, table);
        while (cols.step()) {
            const QString col = cols.text(0), type = cols.text(1).trimmed();
            // The column as Oracle writes it in its messages: "KAVRO_FIN"."CEP"."LOGRADOURO". The
            // quotes become part of the error text, so that text must go through quoteIdent() or
            // quoteString() before it enters a statement.
            const QString where = QStringLiteral("\"%1\".\"%2\".\"%3\"").arg(schema, name, col);
            if (const auto m = text.match(type); m.hasMatch()) {
                t.checks.push_back(
                    {.column = col,
                     .length = m.captured(1).toInt(),
                     .error = QStringLiteral("ORA-12899: value too large for column %1 (maximum: %2)")
                                  .arg(where, m.captured(1))});
            } else if (const auto n = number.match(type); n.hasMatch()) {
                // NUMBER(5,2) gives precision 5 and scale 2. Without a second number the scale is
                // 0, so NUMBER(1) holds whole numbers from -9 to 9.
                const int precision = n.captured(1).toInt();
                const int scale = n.captured(2).isEmpty() ? 0 : n.captured(2).toInt();
                // Declarations outside the plain range get no check rather than a wrong one. A
                // negative scale rounds left of the decimal point, and a scale above the precision
                // would make digits negative; the limit in holds() is meant for neither.
                if (scale < 0 || scale > precision || precision > 38) continue;
                t.checks.push_back(
                    {.column = col,
                     .scale = scale,
                     .digits = precision - scale,
                     .error = QStringLiteral("ORA-01438: value larger than specified precision allowed for this "
                                             "column (%1, NUMBER(%2,%3))")
                                  .arg(where)
                                  .arg(precision)
                                  .arg(scale)});
            }
        }
        // Tables with nothing to check are left out. They need not be built again, and an empty
        // trigger body between BEGIN and END would be a syntax error.
        if (!t.checks.isEmpty()) all.push_back(t);
    }
    return all;
}

}  // namespace

// New tables take the sizes as check constraints named after their error, which the driver
// reports as that error. A trigger would do the same at a price on every row written: each
// statement would keep a journal of its own to undo a refused row.
void addSizeChecks(db::SqliteDriver& driver) {
    // Each table is rebuilt from its own stored CREATE text, with the checks added at the end. The
    // sizes come from the declared types, so a new VARCHAR2(n) column in kDdl gets its check
    // without any change here. The tables must be empty when this runs, as nothing copies their
    // rows.
    for (const TableChecks& t : declaredSizes(driver)) {
        Sql table(driver, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1");
        QString create = table.bind(1, t.table).scalar().toString();
        // The last parenthesis closes the table's body; stepping back over the blanks before it
        // puts the insertion point right behind the last column or constraint. For a text ending
        // in "(ID_CIDADE)", a line break and ")", the checks go after "(ID_CIDADE)". The types'
        // own parentheses come earlier and are not mistaken for it.
        qsizetype end = create.lastIndexOf(u')');
        while (end > 0 && create.at(end - 1).isSpace()) --end;
        QString constraints;
        // Every piece begins with a comma, because it follows an existing column or constraint.
        // The error text becomes the constraint's name, and holds() sees the bare column, as a
        // CHECK refers to the row being written.
        for (const SizeCheck& c : t.checks)
            constraints += QStringLiteral(",\n  CONSTRAINT %1 CHECK (%2)")
                               .arg(ora::quoteIdent(c.error), c.holds(ora::quoteIdent(c.column)));
        create.insert(end, constraints + u'\n');
        // The table is new and empty: dropped and created again, with its indexes and triggers.
        QStringList after;
        // Dropping a table takes its indexes and triggers along, so their texts are read
        // beforehand. Indexes SQLite makes by itself for a primary key have no text (sql is NULL)
        // and return with the table. Sorting by rowid keeps the order in which they are listed in
        // the schema table.
        Sql others(driver,
                   "SELECT sql FROM sqlite_master WHERE tbl_name = ?1 AND type IN ('index', 'trigger')"
                   " AND sql IS NOT NULL ORDER BY rowid");
        others.bind(1, t.table);
        while (others.step()) after << others.text(0);
        // The drop has to come first, as the new table bears the same name, and the indexes and
        // triggers last, as they need the table to exist. This is also how the accounting triggers
        // of KAVRO_PEC.BOLETIM_ABATE survive the rebuild.
        driver.executeScript(QStringLiteral("DROP TABLE %1;\n%2;\n%3").arg(ora::quoteIdent(t.table), create,
                                                                          after.join(QStringLiteral(";\n"))));
    }
}

// A file made before the sizes were checked gets them as triggers: its tables hold rows.
void createSizeChecks(db::SqliteDriver& driver) {
    // Gathers the triggers of all tables into one script, run at the end. Rows already stored are
    // not tested: a trigger acts when a row is inserted or updated, so a file with oversized old
    // values can still be given the checks.
    QString script;
    for (const TableChecks& t : declaredSizes(driver)) {
        QStringList raises, columns;
        for (const SizeCheck& c : t.checks) {
            // Raises when the condition is false; a NULL result selects no row and so raises
            // nothing. The parentheses make NOT cover the whole OR that holds() builds for
            // numbers. The SELECTs run in column order, so with two oversized values the first
            // column is the one reported. ABORT undoes the statement and leaves the transaction
            // open.
            raises << QStringLiteral("SELECT RAISE(ABORT, %1) WHERE NOT (%2);")
                          .arg(ora::quoteString(c.error),
                               c.holds(QStringLiteral("NEW.") + ora::quoteIdent(c.column)));
            columns << ora::quoteIdent(c.column);
        }
        const QString body = raises.join(QStringLiteral("\n  "));
        // IF NOT EXISTS makes a second run harmless, but it also keeps an older trigger of the
        // same name as it is: a size changed later does not reach a trigger that already exists.
        script += QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON %2 FOR EACH ROW BEGIN\n  %3\nEND;\n")
                      .arg(ora::quoteIdent(t.table + QLatin1String(kSizeTriggerSuffix) + QStringLiteral("INS")),
                           ora::quoteIdent(t.table), body);
        // UPDATE OF limits the trigger to statements that set at least one sized column, so
        // changing other columns costs nothing. Once it fires, the shared body tests every sized
        // column of the new row, including those the statement did not set.
        script += QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE UPDATE OF %2 ON %3 FOR EACH ROW BEGIN\n  %4\nEND;\n")
                      .arg(ora::quoteIdent(t.table + QLatin1String(kSizeTriggerSuffix) + QStringLiteral("UPD")),
                           columns.join(QStringLiteral(", ")), ora::quoteIdent(t.table), body);
    }
    driver.executeScript(script);
}

// True for a file with sizes in either form: the constraints addSizeChecks() writes into new
// tables or the triggers createSizeChecks() adds to older files. One match is enough, so it does
// not tell whether each table has its checks.
bool hasSizeChecks(db::Driver& driver) {
    if (onServer(driver)) return true;  // the column types hold the sizes
    // The patterns repeat the way the constraints are written: the word CONSTRAINT, a space, a
    // double quote and the start of the error text. Changing the wording of those errors in
    // declaredSizes(), or the spacing in addSizeChecks(), means changing them here too.
    Sql q(driver,
          "SELECT 1 FROM sqlite_master WHERE (type = 'trigger' AND name LIKE ?1)"
          " OR (type = 'table' AND (sql LIKE '%CONSTRAINT \"ORA-12899:%' OR sql LIKE '%CONSTRAINT \"ORA-01438:%'))"
          " LIMIT 1");
    // The suffix may stand anywhere in the name, between the table and INS or UPD. Its underscores
    // match any single character in LIKE, so the pattern is slightly wider than the suffix itself.
    q.bind(1, QStringLiteral("%") + QLatin1String(kSizeTriggerSuffix) + QStringLiteral("%"));
    return q.step();
}

// The schema's version, or 0 for a database that is not an ERP one. For a file it rests on the two
// stamps createSchema() writes last, without looking at any table, so it can be asked of any
// SQLite file.
int schemaVersion(db::Driver& driver) {
    if (onServer(driver)) return serverSchemaVersion(driver);
    Sql app(driver, "PRAGMA application_id");
    // The application id is tested before the version, because user_version is free for any
    // program to use and a number in another program's file would otherwise pass for an ERP
    // version. A new SQLite file has 0 in both.
    if (!app.step() || app.integer(0) != kApplicationId) return 0;
    Sql ver(driver, "PRAGMA user_version");
    return ver.step() ? static_cast<int>(ver.integer(0)) : 0;
}

// Zero is the sign for "not ours", so kSchemaVersion has to stay at 1 or more for the databases
// made here to be recognised.
bool isErpDatabase(db::Driver& driver) { return schemaVersion(driver) > 0; }

// Ties each sequence to the table and key column it numbers. The names repeat those in kDdl as
// plain text and nothing compares the two, so renaming a table or its key there means changing it
// here. The sequences themselves are not created by the script above.
const QList<SequenceInfo>& sequences() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid and callers need no copy of their own.
    static const QList<SequenceInfo> list = {
        {QStringLiteral("KAVRO_PEC.SQ_BOLETIM_ABATE"), QStringLiteral("KAVRO_PEC.BOLETIM_ABATE"),
         QStringLiteral("ID_BOLETIM_ABATE")},
        {QStringLiteral("KAVRO_PEC.SQ_BOLETIM_ABATE_CERTIFICADO"),
         QStringLiteral("KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO"),
         QStringLiteral("ID_BOLETIM_ABATE_CERTIFICADO")},
        {QStringLiteral("KAVRO_PEC.SQ_REL_BOLETIM_ABATE"), QStringLiteral("KAVRO_PEC.REL_BOLETIM_ABATE"),
         QStringLiteral("ID_REL_BOLETIM_ABATE")},
        {QStringLiteral("KAVRO_PEC.SQ_REL_DEMONSTRATIVO_ICMS"),
         QStringLiteral("KAVRO_PEC.REL_DEMONSTRATIVO_ICMS"),
         QStringLiteral("ID_REL_DEMONSTRATIVO_ICMS")},
    };
    return list;
}

}  // namespace erpdb
