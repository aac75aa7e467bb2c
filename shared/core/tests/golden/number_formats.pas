{ Golden table of Free Pascal's number formatting for the NumberText tests.
  Build and run once with FPC 3.2.2 on x86_64 Linux:
    fpc -Mdelphi number_formats.pas && ./number_formats > number_formats.txt
  Every line: the value's IEEE-754 bits in hex, the routine and its
  arguments, and the result in brackets (blanks kept). }
program number_formats;
{$mode delphi}
uses SysUtils, Math;

procedure Line(const bits, op, res: string);
begin
  writeln(bits, ' ', op, ' [', res, ']');
end;

procedure Emit(x: double);
var
  q: QWord absolute x;
  b: string;
  s: shortstring;
  i: integer;
const
  GenP: array[0..4] of integer = (15, 5, 4, 7, 2);
  ExpP: array[0..5] of integer = (4, 5, 7, 9, 15, 2);
  ExpD: array[0..2] of integer = (2, 0, 3);
  FixD: array[0..4] of integer = (0, 1, 2, 3, 6);
  SwdW: array[0..5] of integer = (0, 10, 8, 12, 1, 20);
  SwdD: array[0..5] of integer = (0, 3, 2, 10, 1, 6);
  SwW: array[0..6] of integer = (10, 12, 15, 20, 25, 9, 11);
var
  j: integer;
begin
  b := IntToHex(q, 16);
  Line(b, 'G', FloatToStr(x));
  for i := 0 to High(GenP) do
    Line(b, 'FG ' + IntToStr(GenP[i]) + ' 0', FloatToStrF(x, ffGeneral, GenP[i], 0));
  for i := 0 to High(ExpP) do
    for j := 0 to High(ExpD) do
      Line(b, 'FE ' + IntToStr(ExpP[i]) + ' ' + IntToStr(ExpD[j]),
           FloatToStrF(x, ffExponent, ExpP[i], ExpD[j]));
  for i := 0 to High(FixD) do
  begin
    Line(b, 'FF 17 ' + IntToStr(FixD[i]), FloatToStrF(x, ffFixed, 17, FixD[i]));
    Line(b, 'FN 17 ' + IntToStr(FixD[i]), FloatToStrF(x, ffNumber, 17, FixD[i]));
  end;
  for i := 0 to High(SwdW) do
  begin
    Str(x:SwdW[i]:SwdD[i], s);
    Line(b, 'SWD ' + IntToStr(SwdW[i]) + ' ' + IntToStr(SwdD[i]), s);
  end;
  for i := 0 to High(SwW) do
  begin
    Str(x:SwW[i], s);
    Line(b, 'SW ' + IntToStr(SwW[i]), s);
  end;
end;

procedure EmitBits(q: QWord);
var
  x: double absolute q;
begin
  Emit(x);
end;

procedure Parse(const t: string);
var
  v: double;
  q: QWord absolute v;
begin
  if TryStrToFloat(t, v) then
    writeln('P [', t, '] ', IntToHex(q, 16))
  else
    writeln('P [', t, '] fail');
end;

begin
  DecimalSeparator := '.';
  ThousandSeparator := ',';
  Emit(0); Emit(1); Emit(-1); Emit(0.1); Emit(-0.1); Emit(0.5); Emit(0.125); Emit(-0.125);
  Emit(2.5); Emit(3.5); Emit(0.0015); Emit(0.0025); Emit(1.005); Emit(2.675); Emit(0.05);
  Emit(0.15); Emit(0.25); Emit(0.35); Emit(1.5); Emit(123.456); Emit(-123.456);
  Emit(1234.5678); Emit(-1234.5678); Emit(999.99); Emit(999.995); Emit(999.999999);
  Emit(1000); Emit(0.0012345); Emit(0.001); Emit(-0.0005); Emit(0.0001); Emit(0.00009);
  Emit(1e-5); Emit(-4.56e-5); Emit(1e-10); Emit(1.5e20); Emit(1e21); Emit(1e22);
  Emit(123456789012345); Emit(999999999999999); Emit(1e15); Emit(1234567890123456);
  Emit(9999999999999998); Emit(1e16); Emit(12345678901234567890.0); Emit(1e100);
  Emit(-1.234e-100); Emit(1.234e100); Emit(1e-300); Emit(2/3); Emit(-1/3); Emit(Pi);
  Emit(12345.678); Emit(0.000123456789); Emit(99.995); Emit(0.9999999);
  Emit(49.999999999999); Emit(4.35); Emit(0.045); Emit(1e300); Emit(-7);
  EmitBits($8000000000000000);  { -0 }
  EmitBits($0000000000000001);  { smallest denormal }
  EmitBits($000FFFFFFFFFFFFF);  { largest denormal }
  EmitBits($0010000000000000);  { smallest normal }
  EmitBits($7FEFFFFFFFFFFFFF);  { largest double }
  EmitBits($FFEFFFFFFFFFFFFF);
  Parse('.5'); Parse('5.'); Parse('1e5'); Parse('+1'); Parse(' 1'); Parse('1 '); Parse(' -2.5E-3 ');
  Parse('1E+05'); Parse('-.5'); Parse('1.e5'); Parse('0.1'); Parse('123456789012345678901234567890');
  Parse('1e-400'); Parse('2.2250738585072011e-308'); Parse('4.9406564584124654E-324');
  Parse('1e400'); Parse('+'); Parse('1e'); Parse('1,5'); Parse('1 2'); Parse('0x10'); Parse('$10');
  Parse('--1'); Parse('1.5d3'); Parse('abc'); Parse('');
end.
