<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>InconsistencyReport</name>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación de inconsistencias de contabilización</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Pág.:</translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha/hora del servidor es muy diferente de la del ordenador local.</translation>
    </message>
</context>
<context>
    <name>Maintenance</name>
    <message>
        <source>O boletim ainda não tem as linhas que a impressão mostra. Deseja gerá-las agora a partir das notas do dia, como a impressão faria?</source>
        <translation>El boletín todavía no tiene las filas que muestra la impresión. ¿Desea generarlas ahora a partir de las notas fiscales del día, como lo haría la impresión?</translation>
    </message>
</context>
<context>
    <name>ReportOutput</name>
    <message>
        <source>Kavro ERP - Gestão Agroindustrial</source>
        <translation>Kavro ERP - Gestión agroindustrial</translation>
    </message>
    <message>
        <source>Pasta</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Arquivo %1</source>
        <translation>Archivo %1</translation>
    </message>
    <message>
        <source>Salvar como PDF</source>
        <translation>Guardar como PDF</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>Documento PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>RequiredField</name>
    <message>
        <source>Valor não pode ser nulo!</source>
        <translation>¡El valor no puede ser nulo!</translation>
    </message>
    <message>
        <source>Preencha a data !</source>
        <translation>¡Rellene la fecha!</translation>
    </message>
    <message>
        <source>Preencha a espÉcie do icms !</source>
        <translation>¡Rellene la especie del ICMS!</translation>
    </message>
    <message>
        <source>Preencha a série icms !</source>
        <translation>¡Rellene la serie del ICMS!</translation>
    </message>
    <message>
        <source>Preencha o documento icms !</source>
        <translation>¡Rellene el documento del ICMS!</translation>
    </message>
    <message>
        <source>Preencha a cidade !</source>
        <translation>¡Rellene la ciudad!</translation>
    </message>
    <message>
        <source>Preencha a UF da cidade !</source>
        <translation>¡Rellene la UF de la ciudad!</translation>
    </message>
    <message>
        <source>Preencha a base de cálculo da nota !</source>
        <translation>¡Rellene la base de cálculo de la nota fiscal!</translation>
    </message>
    <message>
        <source>Preencha o icms pago !</source>
        <translation>¡Rellene el ICMS pagado!</translation>
    </message>
    <message>
        <source>Preencha a alíquota de icms !</source>
        <translation>¡Rellene la alícuota del ICMS!</translation>
    </message>
    <message>
        <source>Preencha o número da nfe!</source>
        <translation>¡Rellene el número de la NF-e!</translation>
    </message>
    <message>
        <source>Preencha a série da nfe !</source>
        <translation>¡Rellene la serie de la NF-e!</translation>
    </message>
    <message>
        <source>Preencha o valor da operação !</source>
        <translation>¡Rellene el valor de la operación!</translation>
    </message>
    <message>
        <source>Preencha o icms incidente !</source>
        <translation>¡Rellene el ICMS incidente!</translation>
    </message>
    <message>
        <source>Preencha a conta gráfica !</source>
        <translation>¡Rellene la cuenta gráfica!</translation>
    </message>
    <message>
        <source>%1 Campo: %2</source>
        <translation>%1 Campo: %2</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Localidad</translation>
    </message>
    <message>
        <source>Grupo de Espécie</source>
        <translation>Grupo de especie</translation>
    </message>
    <message>
        <source>Espécie Gado</source>
        <translation>Especie de ganado</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Valor Unitário</source>
        <translation>Valor unitario</translation>
    </message>
    <message>
        <source>Valor Tributado</source>
        <translation>Valor tributado</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Valor Credito</source>
        <translation>Valor crédito</translation>
    </message>
</context>
<context>
    <name>RowRights</name>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>¿Desea borrar el registro?</translation>
    </message>
    <message>
        <source>Usuário sem permissão para incluir.</source>
        <translation>Usuario sin permiso para insertar.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para alterar.</source>
        <translation>Usuario sin permiso para modificar.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para excluir.</source>
        <translation>Usuario sin permiso para borrar.</translation>
    </message>
</context>
<context>
    <name>Services</name>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>¡La secuencia %1 no existe!</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;Todas&gt;</translation>
    </message>
</context>
<context>
    <name>StatementPrint</name>
    <message>
        <source>Não há boletim selecionado para imprimir.</source>
        <translation>No hay ningún boletín seleccionado para imprimir.</translation>
    </message>
</context>
<context>
    <name>TCF_BoletimAbate</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
</context>
<context>
    <name>TCF_BoletimAbateCertificado</name>
    <message>
        <source>Número Certificado</source>
        <translation>Número de certificado</translation>
    </message>
    <message>
        <source>U.F.</source>
        <translation>U.F.</translation>
    </message>
    <message>
        <source>Valor do Crédito</source>
        <translation>Valor del crédito</translation>
    </message>
</context>
<context>
    <name>TCF_BoletimAbateDetalhe</name>
    <message>
        <source>Certificado</source>
        <translation>Certificado</translation>
    </message>
    <message>
        <source>U.F.</source>
        <translation>U.F.</translation>
    </message>
    <message>
        <source>Valor do Crédito</source>
        <translation>Valor del crédito</translation>
    </message>
    <message>
        <source>Demonstrativo da Movimentação do Gado</source>
        <translation>Estado del movimiento del ganado</translation>
    </message>
    <message>
        <source>Saldo do Boletim Anterior</source>
        <translation>Saldo anterior</translation>
    </message>
    <message>
        <source>Quantidade (A)</source>
        <translation>Cantidad (A)</translation>
    </message>
    <message>
        <source>Entradas: </source>
        <translation>Entradas: </translation>
    </message>
    <message>
        <source>Deste Estado</source>
        <translation>De este estado</translation>
    </message>
    <message>
        <source>De Outra Unidade da Federação</source>
        <translation>De otra unidad de la federación</translation>
    </message>
    <message>
        <source>Soma (B)</source>
        <translation>Suma (B)</translation>
    </message>
    <message>
        <source>Subtotal (C) = A + B</source>
        <translation>Subtotal (C) = A + B</translation>
    </message>
    <message>
        <source>Saídas: </source>
        <translation>Salidas: </translation>
    </message>
    <message>
        <source>Abates</source>
        <translation>Faenas</translation>
    </message>
    <message>
        <source>Saídas em Pé</source>
        <translation>Salidas en pie</translation>
    </message>
    <message>
        <source>Soma (D)</source>
        <translation>Suma (D)</translation>
    </message>
    <message>
        <source>Saldo para o próximo boletim (C - D)</source>
        <translation>Saldo siguiente para el próximo boletín (C - D)</translation>
    </message>
    <message>
        <source>Inclui Acerto</source>
        <translation>Añade ajuste</translation>
    </message>
    <message>
        <source>Altera Acerto</source>
        <translation>Modifica ajuste</translation>
    </message>
    <message>
        <source>Exclui Acerto</source>
        <translation>Borra ajuste</translation>
    </message>
    <message>
        <source>Crédito Utilizado (II)</source>
        <translation>Crédito utilizado (II)</translation>
    </message>
    <message>
        <source>Crédito a Utilizar na Conta Gráfica (IV)</source>
        <translation>Crédito a utilizar en la cuenta gráfica (IV)</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Añade</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
</context>
<context>
    <name>TF_BoletimAbate</name>
    <message>
        <source>Boletim Abate</source>
        <translation>Boletín de faena</translation>
    </message>
    <message>
        <source>&amp;Gerar</source>
        <translation>&amp;Generar</translation>
    </message>
    <message>
        <source>Gerar Boletim Abate</source>
        <translation>Generar boletín de faena</translation>
    </message>
    <message>
        <source>Abate</source>
        <translation>Faena</translation>
    </message>
    <message>
        <source>Próprio</source>
        <translation>Propia</translation>
    </message>
    <message>
        <source>Terceiro</source>
        <translation>De terceros</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>Todas</translation>
    </message>
    <message>
        <source>Gerar Agrupado por Grupo de Espécie</source>
        <translation>Generar agrupado por grupo de especie</translation>
    </message>
    <message>
        <source>Imprime Layout Formulário</source>
        <translation>Imprime el diseño del formulario</translation>
    </message>
    <message>
        <source>Imprimir &amp;Boletim</source>
        <translation>Imprimir &amp;boletín</translation>
    </message>
    <message>
        <source>Imprimir &amp;Demonstrativo</source>
        <translation>Imprimir &amp;estado</translation>
    </message>
    <message>
        <source>Manutenção Boletim</source>
        <translation>Mantenimiento del boletín</translation>
    </message>
    <message>
        <source>Manutenção Demonstrativo</source>
        <translation>Mantenimiento del estado</translation>
    </message>
    <message>
        <source>Observação Boletim</source>
        <translation>Observación del boletín</translation>
    </message>
    <message>
        <source>&apos;&apos; não é um valor de ponto flutuante válido</source>
        <translation>&apos;&apos; no es un valor de coma flotante válido</translation>
    </message>
    <message>
        <source>Deseja excluir o registro? </source>
        <translation>¿Desea borrar el registro? </translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>Boletim %1-%2 empresa %3</source>
        <translation>Boletín %1-%2 empresa %3</translation>
    </message>
    <message>
        <source>Demonstrativo %1-%2 empresa %3</source>
        <translation>Estado %1-%2 empresa %3</translation>
    </message>
    <message>
        <source>Rdprint Preview</source>
        <translation>Vista previa Rdprint</translation>
    </message>
</context>
<context>
    <name>TF_BoletimAbateCertificadoII</name>
    <message>
        <source>Crédito a Utilizar (II)</source>
        <translation>Crédito a utilizar (II)</translation>
    </message>
</context>
<context>
    <name>TF_BoletimAbateCertificadoIV</name>
    <message>
        <source>Crédito a Utilizar na Conta Gráfica (IV)</source>
        <translation>Crédito a utilizar en la cuenta gráfica (IV)</translation>
    </message>
</context>
<context>
    <name>TF_BoletimAbateDetalhe</name>
    <message>
        <source>Detalhes Boletim Abate</source>
        <translation>Detalles del boletín de faena</translation>
    </message>
    <message>
        <source>Boletim Abate: tela principal não encontrada</source>
        <translation>Boletín de faena: pantalla principal no encontrada</translation>
    </message>
    <message>
        <source>Boletim Abate: a tela principal foi fechada</source>
        <translation>Boletín de faena: la pantalla principal fue cerrada</translation>
    </message>
    <message>
        <source>Saídas em Pé</source>
        <translation>Salidas en pie</translation>
    </message>
    <message>
        <source>Descrição da saída 1</source>
        <translation>Descripción de la salida 1</translation>
    </message>
    <message>
        <source>Quantidade da saída 1</source>
        <translation>Cantidad de la salida 1</translation>
    </message>
    <message>
        <source>Descrição da saída 2</source>
        <translation>Descripción de la salida 2</translation>
    </message>
    <message>
        <source>Quantidade da saída 2</source>
        <translation>Cantidad de la salida 2</translation>
    </message>
</context>
<context>
    <name>TF_DetailGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Grabar e insertar un registro</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Graba</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Grabar y cerrar la pantalla</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Añade</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Desea borrar el registro?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Desea gravar el registro?</translation>
    </message>
</context>
<context>
    <name>TF_DocumentoICMS</name>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edita</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>En&amp;contra</translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation>&amp;Búsqueda</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Crea un nuevo registro</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Edita el registro actual</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Borra el registro actual</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Encuentra un registro</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filtra los datos</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Imprime el informe de verificación</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>Listagem</source>
        <translation>Listado</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Criterio de selección</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operador</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Data Inválida!
<byte value="xd"/>Formato válido : DD/MM/AAAA</source>
        <translation>¡Fecha no válida!
<byte value="xd"/>Formato válido : DD/MM/AAAA</translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation>¡Error en el criterio de selección!</translation>
    </message>
    <message>
        <source>IGUAL</source>
        <translation>IGUAL</translation>
    </message>
    <message>
        <source>DIFERENTE</source>
        <translation>DISTINTO</translation>
    </message>
    <message>
        <source>MAIOR</source>
        <translation>MAYOR</translation>
    </message>
    <message>
        <source>MAIOR IGUAL</source>
        <translation>MAYOR O IGUAL</translation>
    </message>
    <message>
        <source>MENOR</source>
        <translation>MENOR</translation>
    </message>
    <message>
        <source>MENOR IGUAL</source>
        <translation>MENOR O IGUAL</translation>
    </message>
    <message>
        <source>INICIADO</source>
        <translation>EMPIEZA POR</translation>
    </message>
    <message>
        <source>FINALIZADO</source>
        <translation>TERMINA EN</translation>
    </message>
    <message>
        <source>CONTENDO</source>
        <translation>CONTIENE</translation>
    </message>
    <message>
        <source>ENTRE</source>
        <translation>ENTRE</translation>
    </message>
    <message>
        <source>DENTRO</source>
        <translation>EN LA LISTA</translation>
    </message>
    <message>
        <source>NULO</source>
        <translation>VACÍO</translation>
    </message>
    <message>
        <source>E</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>OU</source>
        <translation>O</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insertar un título&gt;</translation>
    </message>
</context>
<context>
    <name>TF_ObservacaoBoletim</name>
    <message>
        <source>Observação Boletim</source>
        <translation>Observación del boletín</translation>
    </message>
    <message>
        <source>&amp;Gravar</source>
        <translation>&amp;Grabar</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Considera el contenido del campo para buscar</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Comienza por</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Considera el inicio del campo para buscar</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Considera el final del campo para buscar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Encontrar</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Comienza</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Encontrar</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message>
        <source>Iniciado</source>
        <translation>Comienza</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Encontrar</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Encontrar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Encuentra un registro</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Largura da Página</source>
        <translation>Ancho de página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página entera</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamaño normal</translation>
    </message>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>&amp;PDF</source>
        <translation>&amp;PDF</translation>
    </message>
    <message>
        <source>Salvar o relatório em PDF</source>
        <translation>Guardar el informe en PDF</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginación</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprime</translation>
    </message>
    <message>
        <source>Salva PDF</source>
        <translation>Guarda PDF</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Salvo em %1</source>
        <translation>Guardado en %1</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Total:%1</source>
        <translation>Total:%1</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 a %2</translation>
    </message>
</context>
<context>
    <name>TF_RelBoletimAbate</name>
    <message>
        <source>Manutenção Boletim Abate</source>
        <translation>Mantenimiento del boletín de faena</translation>
    </message>
    <message>
        <source>Novo</source>
        <translation>Nuevo</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Localidad</translation>
    </message>
    <message>
        <source>Espécie Gado</source>
        <translation>Especie de ganado</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Valor Unitário</source>
        <translation>Valor unitario</translation>
    </message>
    <message>
        <source>Valor Tributado</source>
        <translation>Valor tributado</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Valor Credito</source>
        <translation>Valor crédito</translation>
    </message>
</context>
<context>
    <name>TF_RelDemonstICMS</name>
    <message>
        <source>Manutenção Demonstrativo de Crédito do ICMS</source>
        <translation>Mantenimiento del estado de crédito de ICMS</translation>
    </message>
    <message>
        <source>Novo</source>
        <translation>Nuevo</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Duplo Clique no Número para alterar</source>
        <translation>Doble clic en el número para modificar</translation>
    </message>
    <message>
        <source>Clique 2x na coluna Número para Alterar</source>
        <translation>Doble clic en la columna Número para modificar</translation>
    </message>
    <message>
        <source>Dia/Mês</source>
        <translation>Día/Mes</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Múnicipio</source>
        <translation>Municipio</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>Base de Cálculo</source>
        <translation>Base de cálculo</translation>
    </message>
    <message>
        <source>Aliq. %</source>
        <translation>Alíc. %</translation>
    </message>
    <message>
        <source>ICMS Pago</source>
        <translation>ICMS pago</translation>
    </message>
    <message>
        <source>Valor Operação</source>
        <translation>Valor operación</translation>
    </message>
    <message>
        <source>ICMS Incidente</source>
        <translation>ICMS incidente</translation>
    </message>
    <message>
        <source>Créd. Conta Gráfica</source>
        <translation>Créd. cuenta gráfica</translation>
    </message>
</context>
<context>
    <name>TF_Relatorio_Default5</name>
    <message>
        <source>Título do Relatório</source>
        <translation>Título del informe</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Página:</translation>
    </message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
</context>
<context>
    <name>TFilter5</name>
    <message>
        <source>Filter5</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
</context>
<context>
    <name>TPesquisaGlobalBase</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
</context>
<context>
    <name>TPesquisaGlobalWord</name>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>Operador desconhecido: %1</source>
        <translation>Operador desconocido: %1</translation>
    </message>
</context>
</TS>
