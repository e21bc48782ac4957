#pragma once
// The encoders of the single symbologies. Each appends the pattern of data that the data
// check (TppBarCodeEncoder::ValidateData) has accepted. Those that can still refuse their
// input return the message, else nothing.

#include <QString>

class TppBarCodePattern;

// Every character a digit 0 to 9.
bool ppIsNumeric(const QString& s);

// 3 times the rightmost digit and every second one leftwards, plus the others; the check
// digit tops the sum up to a multiple of 10 (UPC, EAN, Interleaved 2 of 5).
int ppWeightedCheckDigit(const QString& digits);

// With calcCheckDigit the UPC and EAN encoders put the computed check digit in place of a
// given one, or after the data.
void ppEncodeUPCA(QString& data, bool calcCheckDigit, TppBarCodePattern& pattern);
void ppEncodeUPCE(QString& data, bool calcCheckDigit, TppBarCodePattern& pattern);
void ppEncodeEAN13(QString& data, bool calcCheckDigit, TppBarCodePattern& pattern);
void ppEncodeEAN8(QString& data, bool calcCheckDigit, TppBarCodePattern& pattern);
// The UPC-A form (number system 0) of six UPC-E digits.
QString ppExpandUPCE(const QString& sixDigits);
QString ppEncodeAddOn(const QString& code, TppBarCodePattern& pattern);

void ppEncodeInt2of5(QString& data, bool calcCheckDigit, TppBarCodePattern& pattern);
void ppEncodeCode39(const QString& data, TppBarCodePattern& pattern);
void ppEncodeCodabar(const QString& data, TppBarCodePattern& pattern);

int ppMSICheckDigit(const QString& digits);
void ppEncodeMSI(const QString& data, bool calcCheckDigit, TppBarCodePattern& pattern);
void ppEncodePostnet(const QString& data, TppBarCodePattern& pattern);
void ppEncodeFIM(const QString& data, TppBarCodePattern& pattern);

// Code 128 data: one character per symbol character (see code128.cpp).
QString ppEncodeCode128(const QString& data, TppBarCodePattern& pattern);
// The data with its code set start, switches and shifts chosen automatically.
QString ppAutoEncodeCode128(const QString& data);
