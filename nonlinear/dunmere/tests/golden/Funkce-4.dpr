library Funkce;
  uses SysUtils, Dialogs, Controls;
  type
    TFce = array of Double;
    TYmat = array of Double;
    TXmat = array of array of Double;
    TXindex = array of Integer;
    TParamsFunction = array of Double;

procedure SFunkce(Rad:Integer; Y:TYmat; X:TXmat; XIndex:TXIndex;
  P:TParamsFunction; var S:Double; var NK:Boolean; var f:TFce);stdcall;

  var
    k:Integer;
    x11,x12,x21,x22:Double;
  begin
    S:=0;
    for k:=1 to Rad do
      begin
        case k of
          1: begin x11:=0; x12:=0; x21:=p[  1]; x22:=p[  4]; end;
          2: begin x11:=0; x12:=0; x21:=p[  2]; x22:=p[  5]; end;
          3: begin x11:=0; x12:=0; x21:=p[  3]; x22:=p[  6]; end;
          4: begin x11:=p[  1]; x12:=p[  4]; x21:=p[  2]; x22:=p[  5]; end;
          5: begin x11:=p[  1]; x12:=p[  4]; x21:=p[  3]; x22:=p[  6]; end;
          6: begin x11:=p[  2]; x12:=p[  5]; x21:=p[  3]; x22:=p[  6]; end;
        end;
        f[k]:=sqrt(sqr(x11-x21)+sqr(x12-x22));
        S:=S+sqr(f[k]-y[k]);
      end;
  end;

exports 
  SFunkce;
begin
end.
