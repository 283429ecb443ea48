<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>host::HostSession</name>
    <message>
        <source>&apos;%1&apos; não é um banco de dados do Kavro ERP.</source>
        <translation>&apos;%1&apos; is not a Kavro ERP database</translation>
    </message>
    <message>
        <source>O arquivo de banco de dados &apos;%1&apos; não existe.</source>
        <translation>database file &apos;%1&apos; does not exist</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um arquivo.</source>
        <translation>&apos;%1&apos; is not a file</translation>
    </message>
    <message>
        <source>Não foi possível ler &apos;%1&apos;: %2</source>
        <translation>cannot read &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um arquivo de banco de dados.</source>
        <translation>&apos;%1&apos; is not a database file</translation>
    </message>
    <message>
        <source>Não foi possível abrir &apos;%1&apos;: %2</source>
        <translation>cannot open &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>host::MainWindow</name>
    <message>
        <source>Kavro ERP — use o menu Pecuária › Boletim Abate</source>
        <translation>Kavro ERP — use the menu Livestock › Slaughter bulletin</translation>
    </message>
    <message>
        <source>&amp;Arquivo</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Pecuária</source>
        <translation>&amp;Livestock</translation>
    </message>
    <message>
        <source>&amp;Boletim Abate</source>
        <translation>Slaughter &amp;bulletin</translation>
    </message>
    <message>
        <source>Boletim Abate (&amp;modal)</source>
        <translation>Slaughter bulletin (&amp;modal)</translation>
    </message>
    <message>
        <source>Boletim Abate (&amp;não modal)</source>
        <translation>Slaughter bulletin (&amp;modeless)</translation>
    </message>
    <message>
        <source>Banco: %1   Usuário: %2</source>
        <translation>Database: %1   User: %2</translation>
    </message>
    <message>
        <source>A tela do Boletim Abate não abriu.</source>
        <translation>The slaughter bulletin screen did not open.</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1.</source>
        <translation>Cannot write %1.</translation>
    </message>
    <message>
        <source>Criando o banco de dados de demonstração %1 ...</source>
        <translation>creating the demo database %1 ...</translation>
    </message>
    <message>
        <source>O usuário %1 não tem acesso à empresa %2 (ou ela não existe).</source>
        <translation>User %1 may not work with company %2 (or it does not exist).</translation>
    </message>
</context>
<context>
    <name>host::PluginLibrary</name>
    <message>
        <source>Plug-in não encontrado: %1</source>
        <translation>plug-in not found: %1</translation>
    </message>
    <message>
        <source>Não foi possível carregar o plug-in %1: %2</source>
        <translation>cannot load the plug-in %1: %2</translation>
    </message>
    <message>
        <source>%1 não é o plug-in do Boletim Abate (faltam funções exportadas).</source>
        <translation>%1 is not the slaughter-bulletin plug-in (exports missing)</translation>
    </message>
</context>
</TS>
