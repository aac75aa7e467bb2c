{ Stand-in for the Dialogs unit that user functions name in their uses
  clause. Masks every floating-point exception, so that 1/0 gives INF and
  0/0 NAN instead of stopping the calculation. }
unit Dialogs;

interface

procedure ShowMessage(const Msg: string);

implementation

uses Math;

procedure ShowMessage(const Msg: string);
begin
  WriteLn(Msg);
end;

initialization
  SetExceptionMask([exInvalidOp, exDenormalized, exZeroDivide, exOverflow, exUnderflow, exPrecision]);
end.
