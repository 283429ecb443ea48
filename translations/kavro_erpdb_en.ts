<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>erpdb::Messages</name>
    <message>
        <source>Tipo de abate inválido: &apos;%1&apos; (informe P para abate próprio ou T para abate de terceiros).</source>
        <translation>Invalid slaughter type: &apos;%1&apos; (enter P for own slaughter or T for third-party slaughter).</translation>
    </message>
    <message>
        <source>Não há abate próprio da empresa %1 em %2 para gerar o boletim de abate.</source>
        <translation>There is no own slaughter of company %1 on %2 to generate the slaughter bulletin.</translation>
    </message>
    <message>
        <source>Não há abate de terceiros da empresa %1 em %2 para gerar o boletim de abate.</source>
        <translation>There is no third-party slaughter of company %1 on %2 to generate the slaughter bulletin.</translation>
    </message>
    <message>
        <source>Data do boletim de abate não informada.</source>
        <translation>The date of the slaughter bulletin was not given.</translation>
    </message>
    <message>
        <source>Registro duplicado: já existe um registro com esta chave.</source>
        <translation>Duplicate record: a record with this key already exists.</translation>
    </message>
    <message>
        <source>O banco de dados está ocupado com a gravação de outro usuário. Aguarde alguns instantes e tente novamente.</source>
        <translation>The database is busy saving another user&apos;s changes. Wait a moment and try again.</translation>
    </message>
    <message>
        <source>O registro está bloqueado por outro usuário. Tente novamente em instantes.</source>
        <translation>The record is locked by another user. Try again in a moment.</translation>
    </message>
    <message>
        <source>Identificador inválido no comando enviado ao banco de dados.</source>
        <translation>Invalid identifier in the statement sent to the database.</translation>
    </message>
    <message>
        <source>Tabela ou visão inexistente no banco de dados.</source>
        <translation>The table or view does not exist in the database.</translation>
    </message>
    <message>
        <source>Nem todas as variáveis do comando foram informadas.</source>
        <translation>Not all variables of the statement were given.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para esta operação.</source>
        <translation>The user is not allowed to perform this operation.</translation>
    </message>
    <message>
        <source>Campo obrigatório não preenchido.</source>
        <translation>A required field was not filled in.</translation>
    </message>
    <message>
        <source>Campo obrigatório não pode ficar vazio.</source>
        <translation>A required field cannot be left empty.</translation>
    </message>
    <message>
        <source>Valor maior que a precisão permitida para o campo.</source>
        <translation>The value exceeds the precision allowed for the field.</translation>
    </message>
    <message>
        <source>Divisão por zero.</source>
        <translation>Division by zero.</translation>
    </message>
    <message>
        <source>Número inválido.</source>
        <translation>Invalid number.</translation>
    </message>
    <message>
        <source>Data inválida.</source>
        <translation>Invalid date.</translation>
    </message>
    <message>
        <source>Data inválida: mês inexistente.</source>
        <translation>Invalid date: the month does not exist.</translation>
    </message>
    <message>
        <source>Data inválida: dia inexistente no mês.</source>
        <translation>Invalid date: the day does not exist in the month.</translation>
    </message>
    <message>
        <source>Data inválida: caractere não numérico onde se esperava um número.</source>
        <translation>Invalid date: a non-numeric character where a number was expected.</translation>
    </message>
    <message>
        <source>Data inválida: o texto não corresponde ao formato.</source>
        <translation>Invalid date: the text does not match the format.</translation>
    </message>
    <message>
        <source>Sequência inexistente no banco de dados.</source>
        <translation>The sequence does not exist in the database.</translation>
    </message>
    <message>
        <source>Registro relacionado não encontrado: informe um código existente.</source>
        <translation>Related record not found: enter an existing code.</translation>
    </message>
    <message>
        <source>O boletim de abate possui registros dependentes (linhas impressas, certificados ou demonstrativo) e não pode ser excluído.</source>
        <translation>The slaughter bulletin has dependent records (printed rows, certificates or statement) and cannot be deleted.</translation>
    </message>
    <message>
        <source>Este registro não pode ser excluído porque possui registros dependentes.</source>
        <translation>This record cannot be deleted because it has dependent records.</translation>
    </message>
    <message>
        <source>Rotina inexistente ou inválida no banco de dados.</source>
        <translation>The routine does not exist or is invalid in the database.</translation>
    </message>
    <message>
        <source>Valor maior que o tamanho do campo.</source>
        <translation>The value is longer than the field allows.</translation>
    </message>
    <message>
        <source>Usuário &apos;%1&apos; não cadastrado no banco de dados.</source>
        <translation>User &apos;%1&apos; is not registered in the database.</translation>
    </message>
    <message>
        <source>Usuário &apos;%1&apos; está inativo.</source>
        <translation>User &apos;%1&apos; is inactive.</translation>
    </message>
    <message>
        <source>Ocorreu um erro não previsto. Informe ao suporte técnico a mensagem abaixo:
%1</source>
        <translation>An unexpected error occurred. Report the message below to technical support:
%1</translation>
    </message>
    <message>
        <source>Contabilização on-line: o período contábil de %1 a %2 da empresa %3 está fechado; o boletim de abate %4 de %5 não pode ser excluído.</source>
        <translation>Online accounting: the accounting period from %1 to %2 of company %3 is closed; slaughter bulletin %4 of %5 cannot be deleted.</translation>
    </message>
    <message>
        <source>Contabilização on-line: o período contábil de %1 a %2 da empresa %3 está fechado; o boletim de abate %4 de %5 não pode ser alterado.</source>
        <translation>Online accounting: the accounting period from %1 to %2 of company %3 is closed; slaughter bulletin %4 of %5 cannot be changed.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um banco de dados do ERP Kavro.</source>
        <translation>&apos;%1&apos; is not a Kavro ERP database.</translation>
    </message>
    <message>
        <source>pt</source>
        <extracomment>The code of this catalog&apos;s language (es, en): the server&apos;s functions answer in it.</extracomment>
        <translation>en</translation>
    </message>
    <message>
        <source>O registro foi alterado ou excluído por outro usuário depois de lido. Consulte-o novamente e refaça a alteração.</source>
        <translation>The record was changed or deleted by another user after it was read. Look it up again and redo the change.</translation>
    </message>
</context>
</TS>
