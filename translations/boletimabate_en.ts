<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>InconsistencyReport</name>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting inconsistencies list</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server&apos;s date/time is very different from this computer&apos;s.</translation>
    </message>
</context>
<context>
    <name>Maintenance</name>
    <message>
        <source>O boletim ainda não tem as linhas que a impressão mostra. Deseja gerá-las agora a partir das notas do dia, como a impressão faria?</source>
        <translation>The bulletin does not have the rows the print shows yet. Do you want to generate them now from the day&apos;s invoices, as the print would?</translation>
    </message>
</context>
<context>
    <name>ReportOutput</name>
    <message>
        <source>Kavro ERP - Gestão Agroindustrial</source>
        <translation>Kavro ERP - Agribusiness management</translation>
    </message>
    <message>
        <source>Pasta</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Arquivo %1</source>
        <translation>%1 file</translation>
    </message>
    <message>
        <source>Salvar como PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
</context>
<context>
    <name>RequiredField</name>
    <message>
        <source>Valor não pode ser nulo!</source>
        <translation>The value cannot be empty!</translation>
    </message>
    <message>
        <source>Preencha a data !</source>
        <translation>Fill in the date!</translation>
    </message>
    <message>
        <source>Preencha a espÉcie do icms !</source>
        <translation>Fill in the ICMS document type!</translation>
    </message>
    <message>
        <source>Preencha a série icms !</source>
        <translation>Fill in the ICMS series!</translation>
    </message>
    <message>
        <source>Preencha o documento icms !</source>
        <translation>Fill in the ICMS document!</translation>
    </message>
    <message>
        <source>Preencha a cidade !</source>
        <translation>Fill in the city!</translation>
    </message>
    <message>
        <source>Preencha a UF da cidade !</source>
        <translation>Fill in the city&apos;s state (UF)!</translation>
    </message>
    <message>
        <source>Preencha a base de cálculo da nota !</source>
        <translation>Fill in the invoice&apos;s tax base!</translation>
    </message>
    <message>
        <source>Preencha o icms pago !</source>
        <translation>Fill in the ICMS paid!</translation>
    </message>
    <message>
        <source>Preencha a alíquota de icms !</source>
        <translation>Fill in the ICMS rate!</translation>
    </message>
    <message>
        <source>Preencha o número da nfe!</source>
        <translation>Fill in the NF-e number!</translation>
    </message>
    <message>
        <source>Preencha a série da nfe !</source>
        <translation>Fill in the NF-e series!</translation>
    </message>
    <message>
        <source>Preencha o valor da operação !</source>
        <translation>Fill in the transaction value!</translation>
    </message>
    <message>
        <source>Preencha o icms incidente !</source>
        <translation>Fill in the ICMS levied!</translation>
    </message>
    <message>
        <source>Preencha a conta gráfica !</source>
        <translation>Fill in the tax ledger credit!</translation>
    </message>
    <message>
        <source>%1 Campo: %2</source>
        <translation>%1 Field: %2</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Locality</translation>
    </message>
    <message>
        <source>Grupo de Espécie</source>
        <translation>Species group</translation>
    </message>
    <message>
        <source>Espécie Gado</source>
        <translation>Livestock species</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Valor Unitário</source>
        <translation>Unit value</translation>
    </message>
    <message>
        <source>Valor Tributado</source>
        <translation>Taxed value</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Valor Credito</source>
        <translation>Credit value</translation>
    </message>
</context>
<context>
    <name>RowRights</name>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Do you want to delete the record?</translation>
    </message>
    <message>
        <source>Usuário sem permissão para incluir.</source>
        <translation>The user may not insert records.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para alterar.</source>
        <translation>The user may not change records.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para excluir.</source>
        <translation>The user may not delete records.</translation>
    </message>
</context>
<context>
    <name>Services</name>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>Sequence %1 does not exist!</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
</context>
<context>
    <name>StatementPrint</name>
    <message>
        <source>Não há boletim selecionado para imprimir.</source>
        <translation>No bulletin is selected for printing.</translation>
    </message>
</context>
<context>
    <name>TCF_BoletimAbate</name>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>a</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Species</translation>
    </message>
</context>
<context>
    <name>TCF_BoletimAbateCertificado</name>
    <message>
        <source>Número Certificado</source>
        <translation>Certificate number</translation>
    </message>
    <message>
        <source>U.F.</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Valor do Crédito</source>
        <translation>Credit value</translation>
    </message>
</context>
<context>
    <name>TCF_BoletimAbateDetalhe</name>
    <message>
        <source>Certificado</source>
        <translation>Certificate</translation>
    </message>
    <message>
        <source>U.F.</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Valor do Crédito</source>
        <translation>Credit value</translation>
    </message>
    <message>
        <source>Demonstrativo da Movimentação do Gado</source>
        <translation>Livestock movement statement</translation>
    </message>
    <message>
        <source>Saldo do Boletim Anterior</source>
        <translation>Balance brought forward</translation>
    </message>
    <message>
        <source>Quantidade (A)</source>
        <translation>Quantity (A)</translation>
    </message>
    <message>
        <source>Entradas: </source>
        <translation>Entries: </translation>
    </message>
    <message>
        <source>Deste Estado</source>
        <translation>From this state</translation>
    </message>
    <message>
        <source>De Outra Unidade da Federação</source>
        <translation>From another state</translation>
    </message>
    <message>
        <source>Soma (B)</source>
        <translation>Sum (B)</translation>
    </message>
    <message>
        <source>Subtotal (C) = A + B</source>
        <translation>Subtotal (C) = A + B</translation>
    </message>
    <message>
        <source>Saídas: </source>
        <translation>Exits: </translation>
    </message>
    <message>
        <source>Abates</source>
        <translation>Slaughters</translation>
    </message>
    <message>
        <source>Saídas em Pé</source>
        <translation>Live exits</translation>
    </message>
    <message>
        <source>Soma (D)</source>
        <translation>Sum (D)</translation>
    </message>
    <message>
        <source>Saldo para o próximo boletim (C - D)</source>
        <translation>Balance carried forward to the next bulletin (C - D)</translation>
    </message>
    <message>
        <source>Inclui Acerto</source>
        <translation>Add adjustment</translation>
    </message>
    <message>
        <source>Altera Acerto</source>
        <translation>Change adjustment</translation>
    </message>
    <message>
        <source>Exclui Acerto</source>
        <translation>Delete adjustment</translation>
    </message>
    <message>
        <source>Crédito Utilizado (II)</source>
        <translation>Credit used (II)</translation>
    </message>
    <message>
        <source>Crédito a Utilizar na Conta Gráfica (IV)</source>
        <translation>Credit to use in the tax ledger (IV)</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Adds</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
</context>
<context>
    <name>TF_BoletimAbate</name>
    <message>
        <source>Boletim Abate</source>
        <translation>Slaughter bulletin</translation>
    </message>
    <message>
        <source>&amp;Gerar</source>
        <translation>&amp;Generate</translation>
    </message>
    <message>
        <source>Gerar Boletim Abate</source>
        <translation>Generate slaughter bulletin</translation>
    </message>
    <message>
        <source>Abate</source>
        <translation>Slaughter</translation>
    </message>
    <message>
        <source>Próprio</source>
        <translation>Own</translation>
    </message>
    <message>
        <source>Terceiro</source>
        <translation>Third-party</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Gerar Agrupado por Grupo de Espécie</source>
        <translation>Generate grouped by species group</translation>
    </message>
    <message>
        <source>Imprime Layout Formulário</source>
        <translation>Print the form layout</translation>
    </message>
    <message>
        <source>Imprimir &amp;Boletim</source>
        <translation>Print &amp;bulletin</translation>
    </message>
    <message>
        <source>Imprimir &amp;Demonstrativo</source>
        <translation>Print &amp;statement</translation>
    </message>
    <message>
        <source>Manutenção Boletim</source>
        <translation>Bulletin maintenance</translation>
    </message>
    <message>
        <source>Manutenção Demonstrativo</source>
        <translation>Statement maintenance</translation>
    </message>
    <message>
        <source>Observação Boletim</source>
        <translation>Bulletin remarks</translation>
    </message>
    <message>
        <source>&apos;&apos; não é um valor de ponto flutuante válido</source>
        <translation>&apos;&apos; is not a valid floating point value</translation>
    </message>
    <message>
        <source>Deseja excluir o registro? </source>
        <translation>Do you want to delete the record? </translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Boletim %1-%2 empresa %3</source>
        <translation>Bulletin %1-%2 company %3</translation>
    </message>
    <message>
        <source>Demonstrativo %1-%2 empresa %3</source>
        <translation>Statement %1-%2 company %3</translation>
    </message>
    <message>
        <source>Rdprint Preview</source>
        <translation>Rdprint Preview</translation>
    </message>
</context>
<context>
    <name>TF_BoletimAbateCertificadoII</name>
    <message>
        <source>Crédito a Utilizar (II)</source>
        <translation>Credit to use (II)</translation>
    </message>
</context>
<context>
    <name>TF_BoletimAbateCertificadoIV</name>
    <message>
        <source>Crédito a Utilizar na Conta Gráfica (IV)</source>
        <translation>Credit to use in the tax ledger (IV)</translation>
    </message>
</context>
<context>
    <name>TF_BoletimAbateDetalhe</name>
    <message>
        <source>Detalhes Boletim Abate</source>
        <translation>Slaughter bulletin details</translation>
    </message>
    <message>
        <source>Boletim Abate: tela principal não encontrada</source>
        <translation>Slaughter bulletin: main screen not found</translation>
    </message>
    <message>
        <source>Boletim Abate: a tela principal foi fechada</source>
        <translation>Slaughter bulletin: the main screen was closed</translation>
    </message>
    <message>
        <source>Saídas em Pé</source>
        <translation>Live exits</translation>
    </message>
    <message>
        <source>Descrição da saída 1</source>
        <translation>Description of exit 1</translation>
    </message>
    <message>
        <source>Quantidade da saída 1</source>
        <translation>Quantity of exit 1</translation>
    </message>
    <message>
        <source>Descrição da saída 2</source>
        <translation>Description of exit 2</translation>
    </message>
    <message>
        <source>Quantidade da saída 2</source>
        <translation>Quantity of exit 2</translation>
    </message>
</context>
<context>
    <name>TF_DetailGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Save and insert a record</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Save and close the screen</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Adds</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Do you delete record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Do you save record?</translation>
    </message>
</context>
<context>
    <name>TF_DocumentoICMS</name>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Creates a new record</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Edits the current record</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Deletes the current record</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filters the data</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Prints the checking report</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Listagem</source>
        <translation>Report</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical details</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Selection criteria</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Data Inválida!
<byte value="xd"/>Formato válido : DD/MM/AAAA</source>
        <translation>Invalid date!
<byte value="xd"/>Valid format : DD/MM/YYYY</translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation>Error in the selection criteria!</translation>
    </message>
    <message>
        <source>IGUAL</source>
        <translation>EQUAL</translation>
    </message>
    <message>
        <source>DIFERENTE</source>
        <translation>NOT EQUAL</translation>
    </message>
    <message>
        <source>MAIOR</source>
        <translation>GREATER</translation>
    </message>
    <message>
        <source>MAIOR IGUAL</source>
        <translation>GREATER OR EQUAL</translation>
    </message>
    <message>
        <source>MENOR</source>
        <translation>LESS</translation>
    </message>
    <message>
        <source>MENOR IGUAL</source>
        <translation>LESS OR EQUAL</translation>
    </message>
    <message>
        <source>INICIADO</source>
        <translation>STARTS WITH</translation>
    </message>
    <message>
        <source>FINALIZADO</source>
        <translation>ENDS WITH</translation>
    </message>
    <message>
        <source>CONTENDO</source>
        <translation>CONTAINS</translation>
    </message>
    <message>
        <source>ENTRE</source>
        <translation>BETWEEN</translation>
    </message>
    <message>
        <source>DENTRO</source>
        <translation>IN LIST</translation>
    </message>
    <message>
        <source>NULO</source>
        <translation>EMPTY</translation>
    </message>
    <message>
        <source>E</source>
        <translation>AND</translation>
    </message>
    <message>
        <source>OU</source>
        <translation>OR</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a title&gt;</translation>
    </message>
</context>
<context>
    <name>TF_ObservacaoBoletim</name>
    <message>
        <source>Observação Boletim</source>
        <translation>Bulletin remarks</translation>
    </message>
    <message>
        <source>&amp;Gravar</source>
        <translation>&amp;Save</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Searches the field&apos;s contents</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Searches the field&apos;s beginning</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Searches the field&apos;s end</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message>
        <source>Iniciado</source>
        <translation>Starts</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Largura da Página</source>
        <translation>Page width</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Whole page</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Normal size</translation>
    </message>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>&amp;PDF</source>
        <translation>&amp;PDF</translation>
    </message>
    <message>
        <source>Salvar o relatório em PDF</source>
        <translation>Save the report as PDF</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Salva PDF</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Salvo em %1</source>
        <translation>Saved to %1</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Total:%1</source>
        <translation>Total:%1</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 to %2</translation>
    </message>
</context>
<context>
    <name>TF_RelBoletimAbate</name>
    <message>
        <source>Manutenção Boletim Abate</source>
        <translation>Slaughter bulletin maintenance</translation>
    </message>
    <message>
        <source>Novo</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Locality</translation>
    </message>
    <message>
        <source>Espécie Gado</source>
        <translation>Livestock species</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Valor Unitário</source>
        <translation>Unit value</translation>
    </message>
    <message>
        <source>Valor Tributado</source>
        <translation>Taxed value</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Valor Credito</source>
        <translation>Credit value</translation>
    </message>
</context>
<context>
    <name>TF_RelDemonstICMS</name>
    <message>
        <source>Manutenção Demonstrativo de Crédito do ICMS</source>
        <translation>ICMS credit statement maintenance</translation>
    </message>
    <message>
        <source>Novo</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Duplo Clique no Número para alterar</source>
        <translation>Double-click the number to change it</translation>
    </message>
    <message>
        <source>Clique 2x na coluna Número para Alterar</source>
        <translation>Double-click the Number column to change it</translation>
    </message>
    <message>
        <source>Dia/Mês</source>
        <translation>Day/Month</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Múnicipio</source>
        <translation>Municipality</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>Base de Cálculo</source>
        <translation>Tax base</translation>
    </message>
    <message>
        <source>Aliq. %</source>
        <translation>Rate %</translation>
    </message>
    <message>
        <source>ICMS Pago</source>
        <translation>ICMS paid</translation>
    </message>
    <message>
        <source>Valor Operação</source>
        <translation>Transaction value</translation>
    </message>
    <message>
        <source>ICMS Incidente</source>
        <translation>ICMS levied</translation>
    </message>
    <message>
        <source>Créd. Conta Gráfica</source>
        <translation>Tax ledger credit</translation>
    </message>
</context>
<context>
    <name>TF_Relatorio_Default5</name>
    <message>
        <source>Título do Relatório</source>
        <translation>Report title</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Page:</translation>
    </message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>TFilter5</name>
    <message>
        <source>Filter5</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>TPesquisaGlobalBase</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>Error in the filter!</translation>
    </message>
</context>
<context>
    <name>TPesquisaGlobalWord</name>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>Operador desconhecido: %1</source>
        <translation>Unknown operator: %1</translation>
    </message>
</context>
</TS>
