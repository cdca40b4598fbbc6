#pragma once

#include <QString>

namespace vexa::core {

/// The reversible scrambler with which older installations stored passwords
/// as hexadecimal text. It only hides a text from casual reading; the program
/// keeps it to read such texts (see SecretBox for what it writes now). All
/// key arithmetic is 16-bit.
class TSecurity
{
public:
    TSecurity(quint16 constant1, quint16 constant2);

    /// Two upper-case hexadecimal digits per character of `s`; a character
    /// contributes only its lowest 8 bits.
    QString Encrypt(const QString &s, quint16 startKey) const;
    /// The inverse of Encrypt; a last single digit is ignored, and a pair that
    /// is not hexadecimal repeats the previous pair's value.
    QString Decrypt(const QString &s, quint16 startKey) const;

private:
    quint16 nextKey(quint16 key, quint8 x) const;

    quint16 Fconstant1;
    quint16 Fconstant2;
};

} // namespace vexa::core
