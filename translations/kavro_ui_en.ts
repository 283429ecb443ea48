<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>TDBNavigator</name>
    <message>
        <source>Inserir</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>report::PageView</name>
    <message>
        <source>Nenhuma página</source>
        <translation>No pages</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>ui::DateEdit</name>
    <message>
        <source>Calendário</source>
        <translation>Calendar</translation>
    </message>
</context>
<context>
    <name>ui::Input</name>
    <message>
        <source>%1: &quot;%2&quot; não é uma data válida (dia/mês/ano).</source>
        <translation>%1: &quot;%2&quot; is not a valid date (day/month/year).</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; não é um número.</source>
        <translation>%1: &quot;%2&quot; is not a number.</translation>
    </message>
    <message>
        <source>%1: o texto tem %2 caracteres; o campo aceita no máximo %3.</source>
        <translation>%1: the text has %2 characters; the field accepts at most %3.</translation>
    </message>
    <message>
        <source>%1: o valor &quot;%2&quot; é grande demais.</source>
        <translation>%1: the value &quot;%2&quot; is too large.</translation>
    </message>
    <message>
        <source>%1: informe um número inteiro, não negativo (&quot;%2&quot; não serve).</source>
        <translation>%1: enter a whole, non-negative number (&quot;%2&quot; will not do).</translation>
    </message>
</context>
<context>
    <name>ui::LangDispatcher</name>
    <message>
        <source>Confirmação</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Advertência</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Anula</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>&amp;Repete</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>&amp;Ignora</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <source>&amp;Todos</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>N&amp;ão para Todos</source>
        <translation>N&amp;o to All</translation>
    </message>
    <message>
        <source>Sim para T&amp;odos</source>
        <translation>Yes to &amp;All</translation>
    </message>
</context>
</TS>
