#pragma once

#include <QByteArray>

namespace vexa::testing {

/// The fake integrator's directory of two taxpayers as the service writes
/// it: a company receiving e-invoices and a person receiving e-waybills
/// (Turkish letters, an escaped "&", a nil creation time); the golden
/// mukellef_listesi.txt is this directory's list.
inline const QByteArray TaxpayerDirectoryAnswer =
    "<GetAllCustomerListResult>"
    "<CustomerData><IdentifierNumber>1234567890</IdentifierNumber><Alias>urn:mail:defaultpk@alici.com.tr</Alias>"
    "<Title>ALICI TİCARET &amp; SANAYİ A.Ş.</Title><Type>Özel</Type><RegisterTime>2014-03-12T14:25:43</RegisterTime>"
    "<AliasCreationTime i:nil=\"true\"/><DocumentType>Invoice</DocumentType></CustomerData>"
    "<CustomerData><IdentifierNumber>12345678901</IdentifierNumber><Alias>urn:mail:irsaliyepk@cagla.com.tr</Alias>"
    "<Title>Çağla Öztürk</Title><Type>Kişi</Type><RegisterTime>2019-01-02T09:00:00</RegisterTime>"
    "<AliasCreationTime>2019-01-02T09:00:00</AliasCreationTime><DocumentType>DespatchAdvice</DocumentType>"
    "</CustomerData>"
    "</GetAllCustomerListResult>";

} // namespace vexa::testing
